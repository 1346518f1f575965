"""Runs a program one drawing at a time, for the end-to-end scripts' `hold_when`.

    hold.py PID
It watches the whole screen for drawing (the X DAMAGE extension on the root window, which
sees into every window below it), stops PID and writes "held" once it has started watching.
Then, for each line it reads: "step" lets PID go on until the screen is drawn on again and
writes "held" once PID is stopped after that drawing; "done" ends it, PID still stopped.
A step that sees no drawing in a minute lets PID go on and ends it with "idle".
"""

import ctypes
import os
import select
import signal
import sys

REPORT_RAW_RECTANGLES = 0
STEP_LIMIT_SECONDS = 60

x = ctypes.CDLL("libX11.so.6")
damage = ctypes.CDLL("libXdamage.so.1")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XConnectionNumber.argtypes = [ctypes.c_void_p]
x.XPending.argtypes = [ctypes.c_void_p]
x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
damage.XDamageCreate.restype = ctypes.c_ulong
damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]


def say(word):
    print(word, flush=True)


# A stop takes effect when the process is next scheduled, not when kill returns.
def stop(pid):
    os.kill(pid, signal.SIGSTOP)
    while True:
        with open(f"/proc/{pid}/stat") as stat:
            state = stat.read().rsplit(")", 1)[1].split()[0]
        if state in "Tt":
            return
        if state in "ZX":
            sys.exit(f"hold.py: process {pid} has ended")
        os.sched_yield()


class Screen:
    def __init__(self):
        self.display = x.XOpenDisplay(None)
        if not self.display:
            sys.exit("hold.py: cannot open the display")
        events, errors = ctypes.c_int(), ctypes.c_int()
        if not damage.XDamageQueryExtension(self.display, ctypes.byref(events), ctypes.byref(errors)):
            sys.exit("hold.py: the X server has no DAMAGE extension")
        damage.XDamageCreate(self.display, x.XDefaultRootWindow(self.display), REPORT_RAW_RECTANGLES)
        x.XSync(self.display, 0)
        self.event = ctypes.create_string_buffer(192)  # an XEvent, whose type alone matters

    def take_events(self):
        while x.XPending(self.display):
            x.XNextEvent(self.display, self.event)

    # Whether drawing was reported within the time given: one event of any kind counts, as
    # nothing but damage was asked for.
    def drawn_on(self, seconds):
        if not x.XPending(self.display):
            ready, _, _ = select.select([x.XConnectionNumber(self.display)], [], [], seconds)
            if not ready or not x.XPending(self.display):
                return False
        self.take_events()
        return True

    # What the server has drawn up to now has been reported: none of it is news to a look
    # taken after this.
    def settle(self):
        x.XSync(self.display, 0)
        self.take_events()


def main():
    pid = int(sys.argv[1])
    screen = Screen()
    stop(pid)
    screen.settle()
    say("held")
    for line in sys.stdin:
        if line.strip() != "step":
            return
        os.kill(pid, signal.SIGCONT)
        if not screen.drawn_on(STEP_LIMIT_SECONDS):
            say("idle")
            return
        stop(pid)
        screen.settle()
        say("held")


main()
