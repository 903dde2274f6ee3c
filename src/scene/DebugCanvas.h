// The debug canvas template "UIDebug": the frame-rate text, the log panel and "LogUI".
#pragma once

namespace GameScene {
void RegisterDebugCanvasTemplate();
}
