-- Test data for the SQL data-source tests (loaded by db_servers.sh).
CREATE SCHEMA sales;
CREATE TABLE public.a (id int);
CREATE TABLE public.b (id int);
CREATE TABLE sales.c (id int, label text);
INSERT INTO sales.c VALUES (1, 'from sales');
-- Names that break naive quoting.
CREATE TABLE public."we""ird" (v text);
INSERT INTO public."we""ird" VALUES ('quote');
CREATE TABLE public."br]acket" (v text);
INSERT INTO public."br]acket" VALUES ('bracket');
CREATE TABLE public."back`tick" (v text);
INSERT INTO public."back`tick" VALUES ('backtick');
CREATE TABLE public."dot.ted" (v text);
INSERT INTO public."dot.ted" VALUES ('dotted');
CREATE TABLE public.people (id int PRIMARY KEY, nick name, born date, seen timestamp, note text);
INSERT INTO public.people
SELECT g, ('nick' || g)::name, DATE '2000-01-01' + g, TIMESTAMP '2024-03-05 06:07:08' + g * INTERVAL '1 minute',
       'Grüße 你好 #' || g
FROM generate_series(1, 10000) AS g;
