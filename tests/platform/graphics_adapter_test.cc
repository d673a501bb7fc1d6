/*
 * Checks how adapter settings map to graphics drivers. Names match in any case, an empty setting
 * means vga, and anything that is not exactly a name is refused. DetectAdapter falls back to the
 * no-adapter driver for refused names, GraphAdapterNamed refuses "none" and the empty setting, and
 * AdapterNameList gives the names for messages with or without "none".
 */
#include "platform/graphics_adapter.h"

#include <gtest/gtest.h>

#include <string>

namespace korval {
namespace {

TEST(GraphicsAdapter, SettingsNameAdaptersInAnyCase) {
  struct Case {
    std::string setting;
    std::optional<int> driver;  // nullopt: refused
  };
  const Case cases[] = {
      {"", kVgaDriver},
      {"vga", kVgaDriver},
      {"VGA", kVgaDriver},
      {"Cga", kCgaDriver},
      {"EGA", kEgaDriver},
      {"hercules", kHerculesDriver},
      {"HERCULES", kHerculesDriver},
      {"Att", kAtt400Driver},
      {"PC3270", kPc3270Driver},
      {"none", kNoAdapterDriver},
      {"None", kNoAdapterDriver},
      {"svga", std::nullopt},
      {"vga ", std::nullopt},
      {"no", std::nullopt},
      {"vgaa", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<GraphicsAdapter> adapter = AdapterForSetting(c.setting);
    // ASSERT ends the test at the first mismatch, so *c.driver below is only read when the case
    // expects a driver.
    ASSERT_EQ(adapter.has_value(), c.driver.has_value()) << "'" << c.setting << "'";
    if (adapter) {
      EXPECT_EQ(adapter->driver, *c.driver) << "'" << c.setting << "'";
    }
    // Detection never draws for a name it does not know.
    EXPECT_EQ(DetectAdapter(c.setting).driver, c.driver.value_or(kNoAdapterDriver));
  }
  // korval-fit's --adapter takes only adapters that draw.
  EXPECT_FALSE(GraphAdapterNamed("none"));
  EXPECT_FALSE(GraphAdapterNamed(""));
  EXPECT_EQ(GraphAdapterNamed("Ega")->driver, kEgaDriver);
}

TEST(GraphicsAdapter, NameListsForMessages) {
  EXPECT_EQ(AdapterNameList(false), "cga, ega, vga, hercules, att or pc3270");
  EXPECT_EQ(AdapterNameList(true), "cga, ega, vga, hercules, att, pc3270 or none");
}

}  // namespace
}  // namespace korval
