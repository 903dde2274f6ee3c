// The --help text, kept here alone: the manual page is made from it too, so it is the raw string
// between the help markers below and nothing else (the first line is the synopsis, each option
// line starts with two spaces and the option, its explanation continues on lines indented further).
#pragma once
#include <string_view>

inline constexpr std::string_view kHelpText = R"help(usage: ringfall [options]
  --headless          run without a window (drawing goes offscreen when asked for)
  --frames N          stop after N frames
  --fixed-dt S        make every frame S seconds long
  --data DIR          the data folder (default: data/ beside the program, else the installed
                      ../share/games/ringfall from the program's folder, else the source tree's)
  --store FILE        the save file (default: $XDG_DATA_HOME/ringfall/prefs.db,
                      else ~/.local/share/ringfall/prefs.db)
  --seed N            seed the random numbers (the game's, and the human-like bot's own);
                      without it the seed is drawn from the system and the log and the
                      dump ("seed") tell it, so that --seed repeats any run
  --clock TIME        start the wall clock at this local time (YYYY-MM-DDTHH:MM[:SS]);
                      headless, the clock moves with the frames either way
  --lang CODE         the system language: en, de, it, es, pt, ja, zh-Hans, fr or ru
                      (any other reads English; without it the locale's is used)
  --log FILE          write every line the game logs to FILE (default: appended to
                      $XDG_STATE_HOME/ringfall/ringfall.log, else
                      ~/.local/state/ringfall/ringfall.log, which is kept under 1 MB with
                      the one before it as ringfall.log.1)
  --dump FILE         write the game state as JSON to FILE at exit
  --script FILE       follow a script of pointer, key, pad, tap and clock commands (key NAME
                      [down|up] with SDL's key names, a press and a release without the last
                      word; pad BUTTON|AXIS VALUE with SDL's controller names, like pad a 1
                      or pad leftx -0.8)
  --autoplay [MODE]   let a bot play: win (the default) sees the whole tower and never
                      loses, lose loses on purpose, human has a person's limits (reaction
                      time, finger speed, aim, only what is on screen) and plays as --seed says
  --screenshot FILE   write the last frame as PNG
  --window WxH        the window size (default 540x960)
  --debug-overlay     show the frame-rate overlays and the log panel
  --version           print the version and exit
  --help              show this text
)help";
