// The browser's entry: the page calls back once a frame, so the run lives on the heap between
// calls and main returns at once. The page (web/pre.js) turns its URL's query into the arguments.
#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/Program.h"

namespace {
Program* program = nullptr;
std::string lastDump;  // the dump as the run left it, once it is over

bool drawn = false;

void frame() {
  if (program->Step()) {
    EM_ASM({ Module.ringfallFrames = (Module.ringfallFrames || 0) + 1; });
    if (!drawn) {
      drawn = true;
      std::puts("ringfall: first frame");
      std::fflush(stdout);
      EM_ASM({ Module.ringfallState = 'running'; });
    }
    return;
  }
  emscripten_cancel_main_loop();
  lastDump = program->Dump();
  const int code = program->Finish();
  delete program;
  program = nullptr;
  std::printf("ringfall: the run ended with code %d\n", code);
  std::fflush(stdout);
  EM_ASM(
      {
        if (Module.ringfallEnded) Module.ringfallEnded($0);
      },
      code);
}
}  // namespace

// The state dump's text, for tests driving the page.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ringfall_dump() {
  static std::string text;
  text = program ? program->Dump() : lastDump;
  return text.c_str();
}

// Runs script lines (as --script) from the next frame; "" when they loaded, else the problem.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ringfall_script(const char* text) {
  static std::string problem;
  problem = program ? program->RunScript(text) : "the run is over";
  return problem.c_str();
}

// The screen rectangle of a shown object, as JSON (see Program::RectOf).
extern "C" EMSCRIPTEN_KEEPALIVE const char* ringfall_rect(const char* name) {
  static std::string rect;
  rect = program ? program->RectOf(name) : "null";
  return rect.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void ringfall_set_away(int away) {
  if (program) program->SetAway(away != 0);
}

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  program = new Program;
  program->HostPacesFrames();
  if (auto code = program->Start(args)) {
    delete program;
    program = nullptr;
    EM_ASM(
        {
          if (Module.ringfallEnded) Module.ringfallEnded($0);
        },
        *code);
    return *code;
  }
  emscripten_set_main_loop(frame, 0, false);
  return 0;
}
