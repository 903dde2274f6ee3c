// The screens through the pointer, as a player uses them: the main screen, the settings box and
// its switches, and the start control; and the music each plays.
#include <gtest/gtest.h>

#include "support/RunProgram.h"

using testrun::RunRingfall;
using testrun::TempDir;

// Plays one scripted session of the headless program over a store seeded beforehand, and checks it
// from outside. The script taps controls by name, lets the game run on after each tap and writes a
// JSON dump at five moments: menu, settings open, settings closed, all switches tapped, and game
// started. The dumps are read after the program has exited, in the order they were made, so each
// group of checks depends on the taps before it. The store is read last, to show that the switches
// outlive the process.
TEST(UiRun, SettingsSwitchesAndTheStartControl) {
  TempDir dir;
  // The seeded 5 is the number the menu's stamina counter is later expected to show as the text
  // "5".
  ASSERT_TRUE(testrun::Seed(dir / "s.db",
                            {{"currentSpirit", "int", "5"}, {"isFirstPlay", "int", "0"}, testrun::CountedToday()}));
  testrun::WriteFile(dir / "run.txt",
                     "wait 3\n"
                     "dump " +
                         dir / "menu.json" +
                         "\n"
                         "tap SettingButton\nwait 2\n"
                         "dump " +
                         dir / "settings.json" +
                         "\n"
                         "tap SettingClose\nwait 2\n"
                         "dump " +
                         dir / "closed.json" +
                         "\n"
                         "tap SettingButton\nwait 2\n"
                         "tap SoundSwitch\nwait 2\n"
                         "tap MusicSwitch\nwait 2\n"
                         "tap MotionSwitch\nwait 2\n"
                         "dump " +
                         dir / "muted.json" +
                         "\n"
                         "tap SettingClose\nwait 2\n"
                         // A second tap while the start plays must not begin it again.
                         "tap StartButton\nwait 20\ntap StartButton\nwait 30\n"
                         "dump " +
                         dir / "playing.json" +
                         "\n"
                         "quit\n");
  // Clock and random seed are set so that the session does not depend on the day or on chance. The
  // program works on the seeded file itself, which is why the same path can be read again at the
  // end.
  auto r = RunRingfall(
      {"--headless", "--clock", testrun::kClock, "--seed", "3", "--script", dir / "run.txt", "--store", dir / "s.db"});
  ASSERT_EQ(r.exitCode, 0) << r.output;

  auto menu = testrun::ReadJson(dir / "menu.json");
  ASSERT_TRUE(menu.is_object());
  const auto& ui = menu["ui"];
  ASSERT_TRUE(ui.is_object()) << menu.dump(1);
  EXPECT_EQ(ui["shown"]["mainScence"], true);
  EXPECT_EQ(ui["shown"]["InfoBox"], false);
  EXPECT_EQ(ui["shown"]["settingBox"], false);
  EXPECT_EQ(ui["shown"]["messagebox"], false);
  EXPECT_EQ(ui["masterVolume"], 1.0);
  EXPECT_EQ(ui["spiritCount"], "5") << "the stamina counter shows the profile";
  EXPECT_FALSE(menu["prefs"].contains("soundsOn")) << "nothing is stored before the box opens";
  EXPECT_EQ(menu["music"]["track"], "menu");
  EXPECT_EQ(menu["music"]["on"], true);
  EXPECT_EQ(menu["music"]["held"], false);

  auto settings = testrun::ReadJson(dir / "settings.json");
  EXPECT_EQ(settings["ui"]["shown"]["settingBox"], true);
  EXPECT_EQ(settings["ui"]["shown"]["mainScence"], true) << "the menu stays behind the box";
  EXPECT_EQ(settings["ui"]["shown"]["soundoff"], false);
  // No switch has been tapped yet, so these are defaults written by opening the box: the menu dump
  // above has no soundsOn at all.
  EXPECT_EQ(settings["prefs"]["soundsOn"], 1);
  EXPECT_EQ(settings["ui"]["shown"]["musicoff"], false);
  EXPECT_EQ(settings["prefs"]["musicOn"], 1);
  EXPECT_EQ(settings["prefs"]["vibrateOn"], 1);
  EXPECT_EQ(settings["prefs"]["reducedMotion"], 0) << "motion is full unless the player reduces it";
  EXPECT_EQ(settings["Base"]["reducedMotion"], 0);

  auto closed = testrun::ReadJson(dir / "closed.json");
  EXPECT_EQ(closed["ui"]["shown"]["settingBox"], false);

  // Each switch was tapped once after the box was reopened, so each value is the opposite of the
  // one in the settings dump: sounds and music go from 1 to 0, reduced motion from 0 to 1.
  auto muted = testrun::ReadJson(dir / "muted.json");
  EXPECT_EQ(muted["prefs"]["soundsOn"], 0);
  EXPECT_EQ(muted["ui"]["shown"]["soundoff"], true);
  EXPECT_EQ(muted["ui"]["masterVolume"], 0.0);
  EXPECT_EQ(muted["prefs"]["musicOn"], 0);
  EXPECT_EQ(muted["ui"]["shown"]["musicoff"], true);
  EXPECT_EQ(muted["music"]["on"], false);
  EXPECT_EQ(muted["ui"]["shown"]["motionoff"], true);
  // The motion switch runs the other way round from the two before it: switched off, it stores 1,
  // because the value says that motion is reduced.
  EXPECT_EQ(muted["Base"]["reducedMotion"], 1);

  auto playing = testrun::ReadJson(dir / "playing.json");
  const auto& p = playing["ui"]["shown"];
  EXPECT_EQ(p["mainScence"], false);
  EXPECT_EQ(p["InfoBox"], true) << "the in-game overlay is up";
  EXPECT_EQ(p["gameScence"], true);
  EXPECT_EQ(playing["mc"]["stat"], "PLAYING");
  // The track still changes with the screen although the music was switched off earlier in the
  // script.
  EXPECT_EQ(playing["music"]["track"], "play");
  EXPECT_GT(playing["tower"]["layerCount"].get<int>(), 2);

  EXPECT_EQ(testrun::StoredValue(dir / "s.db", "soundsOn"), std::optional<std::string>("0"));
  // The script taps no vibration control, so this keeps the default that opening the box stored.
  EXPECT_EQ(testrun::StoredValue(dir / "s.db", "vibrateOn"), std::optional<std::string>("1"));
  EXPECT_EQ(testrun::StoredValue(dir / "s.db", "musicOn"), std::optional<std::string>("0"));
  EXPECT_EQ(testrun::StoredValue(dir / "s.db", "reducedMotion"), std::optional<std::string>("1"));
}
