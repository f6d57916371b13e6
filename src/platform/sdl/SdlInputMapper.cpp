/*
 * Collects SDL events between frames and hands them on as one frame's input. HandleEvent turns
 * positions into game pixels at once and stores finger states, held keys and one-shot flags.
 * TakeFrameTouches then builds the touch list, clears the edges and drops fingers whose end it has
 * reported, so it is meant to run once a frame, after that frame's events. The Take methods for
 * keys and text each empty what they return.
 */
#include "platform/sdl/SdlInputMapper.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace bh {

// Applies to later events only: positions already stored in fingers_ are not converted again.
void SdlInputMapper::SetViewport(const Rect& viewport, float pixelScale, int outputWidth, int outputHeight) noexcept {
  viewport_ = viewport;
  pixelScale_ = pixelScale;
  outW_ = outputWidth;
  outH_ = outputHeight;
}

Vec2 SdlInputMapper::FromWindow(float x, float y) const noexcept {
  // Game screen pixels have their origin at the picture's bottom-left.
  const float px = x * pixelScale_ - viewport_.x, py = y * pixelScale_ - viewport_.y;
  // With a scale of 2 and a 540 x 960 viewport at (100, 0), a mouse at (100, 50) is output pixel
  // (200, 100) and gives (100, 860).
  return {px, viewport_.height - py};
}

// SDL gives touches as shares of the window, so no pixel scale is needed. With the default 540 x
// 960, (0.5, 0.25) gives (270, 720).
Vec2 SdlInputMapper::FromNormalized(float x, float y) const noexcept {
  return {x * static_cast<float>(outW_) - viewport_.x, viewport_.height - (y * static_cast<float>(outH_) - viewport_.y)};
}

void SdlInputMapper::Press(int id, Vec2 p) {
  Finger& f = fingers_[id];
  // A repeated press of a held finger must not restart it with a second Began.
  if (f.down) return;
  f = Finger{};
  f.position = p;
  f.down = f.began = true;
}

void SdlInputMapper::MoveTo(int id, Vec2 p) {
  auto it = fingers_.find(id);
  if (it == fingers_.end() || !it->second.down) return;
  // Stays set until the next frame is taken, so a finger that goes from 10 to 12 and back to 10
  // still counts as moved.
  it->second.moved = it->second.moved || it->second.position != p;
  it->second.position = p;
}

void SdlInputMapper::Release(int id, Vec2 p) {
  auto it = fingers_.find(id);
  // A release without an accepted press does nothing, such as the button coming up after its press
  // was refused, or after ReleaseAll.
  if (it == fingers_.end() || !it->second.down) return;
  it->second.position = p;
  it->second.down = false;
  it->second.ended = true;
}

void SdlInputMapper::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    // SDL also makes mouse events out of touches, marked SDL_TOUCH_MOUSEID; without these tests a
    // touch would drive finger 0 as well as its own.
    case SDL_MOUSEBUTTONDOWN:
      // While the pad or the keys hold finger 0 the mouse waits for its release.
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !aimFinger_.down())
        Press(0, FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) MoveTo(0, FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        Release(0, FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_FINGERDOWN: {
      // The lowest free id from 1 up, as phones number their fingers.
      int id = 1;
      // With ids 1 and 3 in use, 1 is found taken, 2 is free, and the break leaves before the
      // increment, so id stays 2.
      for (bool taken = true; taken; ++id) {
        taken = false;
        for (auto& [sdlId, gameId] : touchIds_) taken = taken || gameId == id;
        if (!taken) break;
      }
      touchIds_[static_cast<long long>(e.tfinger.fingerId)] = id;
      Press(id, FromNormalized(e.tfinger.x, e.tfinger.y));
      break;
    }
    case SDL_FINGERMOTION:
      if (auto it = touchIds_.find(static_cast<long long>(e.tfinger.fingerId)); it != touchIds_.end())
        MoveTo(it->second, FromNormalized(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERUP:
      if (auto it = touchIds_.find(static_cast<long long>(e.tfinger.fingerId)); it != touchIds_.end()) {
        Release(it->second, FromNormalized(e.tfinger.x, e.tfinger.y));
        // Frees the game id for the next touch; the finger's own entry stays in fingers_ until its
        // Ended is reported.
        touchIds_.erase(it);
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // Pulled out mid-pull: the finger lets go where the pull was, as a lifted finger does.
      if (e.cdevice.which == padId_) {
        aim_.stick = {0, 0};
        aim_.padPress = false;
      }
      break;
    case SDL_CONTROLLERAXISMOTION: {
      // SDL's stick y grows downwards; the game's screen y grows upwards.
      const float v = static_cast<float>(e.caxis.value) / 32767.0f;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) padId_ = e.caxis.which;
      // The axis runs from -32768 to 32767, so the far negative end comes to just under -1 and is
      // clamped. Pushed fully up, y is -1 and is stored as 1.
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) aim_.stick.x = std::max(-1.0f, v);
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) aim_.stick.y = -std::max(-1.0f, v);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
        aim_.padPress = down;
        padId_ = e.cbutton.which;
      }
      else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START && down) escape_ = true;
      else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK && down) saveRun_ = true;
      break;
    }
    case SDL_TEXTINPUT: typed_ += e.text.text; break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      switch (e.key.keysym.sym) {
        case SDLK_UP: case SDLK_w: up_ = down; break;
        case SDLK_DOWN: case SDLK_s: down_ = down; break;
        case SDLK_LEFT: case SDLK_a: left_ = down; break;
        case SDLK_RIGHT: case SDLK_d: right_ = down; break;
        case SDLK_SPACE: aim_.keyPress = down; break;
        case SDLK_ESCAPE: if (down && !e.key.repeat) escape_ = true; break;
        case SDLK_F12: if (down && !e.key.repeat) screenshot_ = true; break;
        case SDLK_F5: if (down && !e.key.repeat) saveRun_ = true; break;
        // Text events carry no Backspace, so it is added here, key repeats included: holding it
        // goes on deleting.
        case SDLK_BACKSPACE: if (down) typed_ += '\b'; break;
        default: break;
      }
      break;
    }
    default: break;
  }
}

std::vector<Touch> SdlInputMapper::TakeFrameTouches(const KnobTarget* knob) {
  std::vector<Touch> out;
  // The pad and the keys play as finger 0 unless the mouse holds it.
  aim_.keyDirection = aim_.keyPress ? Vec2{(right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f), (up_ ? 1.0f : 0.0f) - (down_ ? 1.0f : 0.0f)}
                                    : Vec2{0, 0};
  // A mouse finger just released keeps its entry until its Ended goes out below, which holds the
  // pad back so that id 0 is not listed twice.
  if (aimFinger_.down() || !fingers_.contains(AimInput::FINGER_ID))
    if (auto t = aimFinger_.Frame(aim_, knob)) out.push_back(*t);
  // No step in the loop header: the body either advances or takes the iterator that erase returns.
  for (auto it = fingers_.begin(); it != fingers_.end();) {
    Finger& f = it->second;
    Touch t;
    t.fingerId = it->first;
    t.position = f.position;
    // Began comes first, so a finger that was pressed and moved within one frame reports Began at
    // its latest position.
    if (f.began) t.phase = TouchPhase::Began;
    else if (f.ended) t.phase = TouchPhase::Ended;
    else t.phase = f.moved ? TouchPhase::Moved : TouchPhase::Stationary;
    out.push_back(t);
    // A press and release within one frame: Began now, Ended on the next frame.
    const bool keepForEnd = f.began && f.ended;
    f.began = false;
    f.moved = false;
    if (keepForEnd) {
      ++it;
      continue;
    }
    // A quick click gets here on its second frame: began was cleared on the first, ended is still
    // set, and the entry goes once Ended is in the list.
    if (f.ended || !f.down) it = fingers_.erase(it);
    else ++it;
  }
  return out;
}

float SdlInputMapper::vertical() const noexcept {
  if (aim_.keyPress) return 0.0f;
  // Opposite keys held together cancel out to 0.
  return (up_ ? 1.0f : 0.0f) - (down_ ? 1.0f : 0.0f);
}

bool SdlInputMapper::aiming() const noexcept {
  // The stick counts by its length, so a diagonal (0.3, 0.4) weighs as much as a straight 0.5.
  return aimFinger_.down() || aim_.padPress || aim_.keyPress || std::hypot(aim_.stick.x, aim_.stick.y) > AimInput::DEAD_ZONE;
}

bool SdlInputMapper::TakeSaveRunKey() noexcept {
  const bool s = saveRun_;
  saveRun_ = false;
  return s;
}

bool SdlInputMapper::TakeScreenshotKey() noexcept {
  const bool s = screenshot_;
  screenshot_ = false;
  return s;
}

std::string SdlInputMapper::TakeTypedText() {
  std::string t = std::move(typed_);
  // A moved-from string has no promised content, so it is emptied explicitly.
  typed_.clear();
  return t;
}

bool SdlInputMapper::TakeEscape() noexcept {
  const bool e = escape_;
  escape_ = false;
  return e;
}

// Fingers are marked, not erased, so the next TakeFrameTouches still reports Ended at their last
// position. Text and one-shot flags not yet taken are kept.
void SdlInputMapper::ReleaseAll() {
  for (auto& [id, f] : fingers_)
    if (f.down) {
      f.down = false;
      f.ended = true;
    }
  // Later motion or lift events of these touches then find no id and are ignored.
  touchIds_.clear();
  up_ = down_ = left_ = right_ = false;
  // The pad's finger ends with the others; the stick and buttons are read afresh.
  aim_ = AimControls{};
}

}  // namespace bh
