#!/usr/bin/env python3
"""Draws the feedback threads' pictures as PNG files: the emoji button in its two states, the add-image
button, the red delete mark of a reply picture and the support team's 48-pixel logo."""
import zlib, struct, math, sys
def write(path, w, h, shade):
    rows=[]
    S=4
    for y in range(h):
        row=bytearray([0])
        for x in range(w):
            acc=[0,0,0,0]
            for sy in range(S):
                for sx in range(S):
                    c=shade(x+(sx+.5)/S, y+(sy+.5)/S)
                    if c:
                        r,g,b,a=c
                        acc[0]+=r*a; acc[1]+=g*a; acc[2]+=b*a; acc[3]+=a
            a=acc[3]/(S*S)
            if acc[3]>0:
                row+=bytes([int(acc[0]/acc[3]),int(acc[1]/acc[3]),int(acc[2]/acc[3]),int(round(a))])
            else:
                row+=bytes([0,0,0,0])
        rows.append(bytes(row))
    raw=b''.join(rows)
    def chunk(t,d): return struct.pack('>I',len(d))+t+d+struct.pack('>I',zlib.crc32(t+d)&0xffffffff)
    png=b'\x89PNG\r\n\x1a\n'+chunk(b'IHDR',struct.pack('>IIBBBBB',w,h,8,6,0,0,0))+chunk(b'IDAT',zlib.compress(raw,9))+chunk(b'IEND',b'')
    open(path,'wb').write(png)
def hexc(s): return tuple(int(s[i:i+2],16) for i in (1,3,5))
def segdist(px,py,ax,ay,bx,by):
    dx,dy=bx-ax,by-ay; t=max(0,min(1,((px-ax)*dx+(py-ay)*dy)/(dx*dx+dy*dy)))
    return math.hypot(px-ax-t*dx,py-ay-t*dy)
def smiley(col):
    c=hexc(col)+(255,)
    def f(x,y):
        d=math.hypot(x-24,y-24)
        if abs(d-19)<1.6: return c
        if math.hypot(x-17,y-19)<2.6 or math.hypot(x-31,y-19)<2.6: return c
        # smile: lower arc of circle centre (24,24) radius 11
        if y>26 and abs(math.hypot(x-24,y-22)-10)<1.6 and abs(x-24)<9: return c
        return None
    return f
def picture(x,y):
    c=hexc('#86909C')+(255,)
    inside = 6<=x<=42 and 10<=y<=38
    edge = inside and not (9<=x<=39 and 13<=y<=35)
    if edge: return c
    if inside:
        if math.hypot(x-32,y-18)<3: return c
        if y<=34 and y>=22 and ((x>=10 and x<=26 and y>=34-(min(x-10,26-x))*1.2) or (x>=24 and x<=38 and y>=34-(min(x-24,38-x))*0.9)): return c
    return None
def delete_red(x,y):
    d=math.hypot(x-18,y-18)
    if d>16: return None
    if segdist(x,y,12,12,24,24)<1.8 or segdist(x,y,24,12,12,24)<1.8: return (255,255,255,255)
    return hexc('#FF5252')+(255,)
def logo(x,y):
    # a rounded blue tile with a white tag shape
    cx,cy=24,24
    qx,qy=max(abs(x-cx)-14,0),max(abs(y-cy)-14,0)
    if math.hypot(qx,qy)>8: return None
    # tag: pentagon
    if 14<=x<=30 and 15<=y<=33 : 
        if math.hypot(x-19,y-24)<2.5: return hexc('#3370FF')+(255,)
        return (255,255,255,255)
    if 30<x<=36 and abs(y-24)<=(36-x)*1.5: return (255,255,255,255)
    return hexc('#3370FF')+(255,)
d=sys.argv[1] if len(sys.argv) > 1 else __import__('os').path.dirname(__file__) or '.'
write(d+'/feedback_emo_n.png',48,48,smiley('#86909C'))
write(d+'/feedback_emo_s.png',48,48,smiley('#3370FF'))
write(d+'/feedback_img_add.png',48,48,picture)
write(d+'/feedback_img_delete_red.png',36,36,delete_red)
write(d+'/app/app_logo_48.png',48,48,logo)
