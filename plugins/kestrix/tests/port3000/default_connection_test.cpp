// The parser's default connection: DIS's own port 3000 on the loop-back address.
// Runs alone (a CTest resource lock), since sockets sharing a port with
// SO_REUSEPORT would share its datagrams.

#include <gtest/gtest.h>

#include "plugins/kestrix/DISParser.h"
#include "standin/host/testing/HostFixture.h"

namespace
{
class DefaultConnection : public korvStandin::HostFixture
{
};

TEST_F(DefaultConnection, NoAddressPortOrInterfaceListensOnTheLoopBackAtPort3000)
{
  DISPlugin::DISParser parser;
  ASSERT_EQ(parser.connectDIS("", 0, "", 1), 0);
  const auto* s = dynamic_cast<const DISPlugin::SockUnicast*>(parser.socket());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getLocalPort(), 3000);
  char text[16];
  EXPECT_STREQ(s->getIface(text, sizeof text), "127.0.0.1");
}
}
