# The portable sources, listed once for every build that compiles them: the
# Windows and native builds as they stand, the page's through its Shift-JIS
# copies (cmake/web.cmake).
set(GAME_SOURCES game/model.cpp game/clock.cpp game/heading.cpp game/spawner.cpp game/slots.cpp)
set(CANVAS_SOURCES
  canvas/catalog.cpp canvas/changes.cpp canvas/course_template.cpp canvas/course_screen.cpp
  canvas/damage.cpp canvas/draw.cpp canvas/glyph_blend.cpp canvas/glyphs.cpp canvas/info_box.cpp
  canvas/picture.cpp canvas/placement.cpp canvas/playfield.cpp canvas/shift_jis.cpp
  canvas/widgets.cpp texts/courses.cpp texts/texts.cpp)
# Replays: the file, its digests, its text for links and the recorder; then
# the portable seam the screens and the replays' players drive the rules by.
set(REPLAY_SOURCES replay/format.cpp replay/digest.cpp replay/base64url.cpp replay/recorder.cpp
  replay/daily.cpp)
set(DRIVE_SOURCES replay/drive.cpp replay/verify.cpp)
set(PROFILE_SOURCES profile/profile.cpp profile/hiscores.cpp)
# The program's flow over the screens, and touch and game-pad play through its keys.
set(SCREENS_SOURCES canvas/screens.cpp canvas/touch.cpp canvas/pad.cpp)
