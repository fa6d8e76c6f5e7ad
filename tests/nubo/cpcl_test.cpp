// CPCL: page header, CG and ZG images, FORM/PRINT and the binary queries; the empty network set.
#include "nubo/fake_connected_device.h"
#include "nubo/generic_cpcl.h"
#include "nubo/generic_wifi.h"
#include "nubo_test_support.h"

#include <gtest/gtest.h>

using namespace nubo;
using namespace nubotest;

TEST(NuboCpcl, PageAndTextCommands)
{
    GenericCPCL cpcl = CPCL::genericWithConnectedDevice(std::make_shared<FakeConnectedDevice>());
    // A 50 x 30 mm label at 8 dots per mm, two copies: two lines and no empty third one.
    cpcl.push(CPage(240, 400, 2));
    EXPECT_EQ(cpcl.command().bytes(), QByteArray("! 0 200 200 240 2\r\nPAGE-WIDTH 400\r\n"));

    cpcl.clear();
    cpcl.push(CPage(10, 20));
    cpcl.form().print().model().version().sn();
    EXPECT_EQ(cpcl.command().bytes(), QByteArray("! 0 200 200 10 1\r\nPAGE-WIDTH 20\r\nFORM\r\nPRINT\r\n")
                                          + hexBytes("10 FF EF F0 10 FF EF F1 10 FF EF F2"));
}

TEST(NuboCpcl, ImagesCgAndZg)
{
    const QByteArray png = pngBytes(bitmapOf({"#........", "#########"}));
    GenericCPCL cpcl = CPCL::genericWithLifecycle(Lifecycle(nullptr));
    cpcl.push(CImage(false, png, 100, 20, 190));
    EXPECT_EQ(cpcl.command().bytes(), QByteArray("CG 2 2 100 20 ") + hexBytes("80 00 FF 80 0D 0A 0D 0A"));

    // ZG takes x in bytes (100 / 8 = 12) and the zlib stream's length.
    cpcl.clear();
    cpcl.push(CImage(true, png, 100, 20, 190));
    const QByteArray bytes = cpcl.command().bytes();
    ASSERT_TRUE(bytes.startsWith("ZG 2 2 12 20 "));
    const qsizetype space = bytes.indexOf(' ', 13);
    const int length = bytes.mid(13, space - 13).toInt();
    EXPECT_EQ(bytes.size(), space + 1 + length + 4);
    EXPECT_EQ(bytes.right(4), hexBytes("0D 0A 0D 0A"));
    EXPECT_EQ(inflateBytes(bytes.mid(space + 1, length)), hexBytes("80 00 FF 80"));
}

TEST(NuboCpcl, NetworkSetHasOnlyTheGenericOperations)
{
    GenericWIFI wifi = WIFI::genericWithConnectedDevice(std::make_shared<FakeConnectedDevice>());
    wifi.raw(Raw::binary("AT", true));
    EXPECT_EQ(wifi.command().bytes(), QByteArray("AT\r\n"));
    EXPECT_FALSE(wifi.write().result().ok);
}
