#pragma once
// brindlehop [--dev | --scene NAME] [--screen WxH] [--record FILE] [--data-dir DIR] [--seed N] [--stats [--frames N]]
//   opens the window and plays the application from its title (--dev: a chooser lists the
//   content scenes; --scene plays one directly; --stats shows the frame figures, and with
//   --frames stops after N frames).
// brindlehop --scene NAME --screenshot FILE.png [--at-frame K] [--frames N] [--dt S] [--input FILE] ...
//   runs like --headless on SDL's offscreen driver and writes frame K (0-based; default the last).
#include <optional>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "platform/core/AimInput.h"

namespace bh {

class SdlInputMapper;
class World;

struct DesktopOptions {
  RunOptions run;          ///< scene, seed, dt, frames, input, record, data dir
  std::string screenshot;  ///< "" plays in a window
  long long atFrame = -1;  ///< screenshot frame; -1 the last
  bool screenGiven = false;
  bool dev = false;        ///< no scene given: choose one instead of the title
  long long playFrames = -1;  ///< a window run with --stats --frames N stops after N frames
};

/// Reads the desktop options; throws UsageError.
DesktopOptions ParseDesktopOptions(const CommandLine& cl);
/// Plays in a window, or renders a screenshot offscreen. Returns the exit code.
int RunDesktop(DesktopOptions options);

/// Frame time the simulation is given for a measured real frame time: capped well below a
/// second so a stall (a dragged window, a breakpoint) is one slow frame, not a jump.
[[nodiscard]] float SimulationFrameTime(double realSeconds) noexcept;
/// Presses the stage's pause button (Escape): the first active, interactable button whose
/// object is named like a pause button. False when there is none.
bool PressPauseButton(World& world);
/// Escape or a pad's Start since the last frame presses the pause button.
bool PauseOnPauseKey(World& world, SdlInputMapper& input);
/// The window lost focus: every finger and key lets go and the pause button is pressed.
bool PauseForFocusLoss(World& world, SdlInputMapper& input);
/// The stage's knob as the pad and the keys press it: the first active knob's centre and
/// the pixels of its full pull. None outside a stage.
[[nodiscard]] std::optional<KnobTarget> FindKnob(World& world);
/// Scene names under the content root's scenes folder, sorted.
[[nodiscard]] std::vector<std::string> ListContentScenes(const World& world);

}  // namespace bh
