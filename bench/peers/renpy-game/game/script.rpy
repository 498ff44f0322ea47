# The peers benchmark's screens in Ren'Py, built like the Velquor ones:
#   title: a background, a logo and a blinking prompt (CPU while it blinks);
#   story: background, character, ten interface pictures and 120 Japanese
#          letters, redrawn every frame; PEERS_FRAMES frames, then the wall
#          and CPU milliseconds per frame go to PEERS_OUT and Ren'Py quits.
# run-peers copies this folder with the pictures and the font beside it.

init python:
    import os
    import time

    config.screen_width = 640
    config.screen_height = 1136
    # The window at the full size of the screens, as the other engines draw
    # them; Ren'Py would otherwise open it scaled down to fit its guess of the desktop.
    config.physical_width = 640
    config.physical_height = 1136
    config.window_title = "peers: Ren'Py"
    config.has_autosave = False
    config.has_quicksave = False
    config.quit_action = Quit(confirm=False)
    config.default_fullscreen = False
    config.gl_resize = False

    PEERS_MODE = os.environ.get("PEERS_MODE", "title")
    PEERS_FRAMES = int(os.environ.get("PEERS_FRAMES", "600"))
    PEERS_OUT = os.environ.get("PEERS_OUT")
    PEERS_TEXT = os.environ.get("PEERS_TEXT", "")

    class FrameClock(renpy.Displayable):
        """Asks for a redraw every frame and times PEERS_FRAMES of them."""

        def __init__(self, **kwargs):
            super(FrameClock, self).__init__(**kwargs)
            self.drawn = 0
            self.start = None

        def render(self, width, height, st, at):
            self.drawn += 1
            if self.drawn == 30:
                self.start = (time.perf_counter(), time.process_time())
            elif self.drawn == 30 + PEERS_FRAMES:
                wall = (time.perf_counter() - self.start[0]) * 1000.0 / PEERS_FRAMES
                cpu = (time.process_time() - self.start[1]) * 1000.0 / PEERS_FRAMES
                if PEERS_OUT:
                    with open(PEERS_OUT, "w") as out:
                        out.write("%.3f %.3f\n" % (wall, cpu))
                renpy.quit()
            renpy.redraw(self, 0)
            return renpy.Render(1, 1)

    PEERS_FPS = float(os.environ.get("PEERS_FPS", "30"))

    class FramePacer(renpy.Displayable):
        """Paces the title at Velquor's own rate (PEERS_FPS, 30 frames a
        second), as vertical sync would on a display (Xvfb has none, and
        Ren'Py relies on it)."""

        def __init__(self, **kwargs):
            super(FramePacer, self).__init__(**kwargs)
            self.next_frame = 0.0

        def render(self, width, height, st, at):
            now = time.perf_counter()
            self.next_frame = max(self.next_frame + 1.0 / PEERS_FPS, now)
            time.sleep(self.next_frame - now)
            renpy.redraw(self, 0)
            return renpy.Render(1, 1)

transform blink:
    alpha 1.0
    linear 0.5 alpha 0.2
    linear 0.5 alpha 1.0
    repeat

screen peers_title():
    add "background.png"
    add "logo.png" pos (80, 260)
    add "prompt.png" pos (170, 900) at blink
    add FramePacer()

screen peers_story():
    add "background.png"
    add "character.png" pos (110, 316)
    add Transform("ui01.png", xzoom=2.4, yzoom=2.0, alpha=220 / 255.0) pos (60, 900)
    for i in range(2, 11):
        add ("ui%02d.png" % i) pos (60 + 55 * (i - 1), 40)
    text PEERS_TEXT font "font.ttf" size 24 color "#ffffff" pos (35, 876) xmaximum 580
    add FrameClock()

label main_menu:
    return

label start:
    if PEERS_MODE == "story":
        show screen peers_story
    else:
        show screen peers_title
    $ renpy.pause(hard=True)
    jump start
