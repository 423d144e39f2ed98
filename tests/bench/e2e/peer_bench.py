"""The game side by side with a desktop Sudoku peer (sgt-solo) under one X server, several
rounds round-robin, every figure as min / median / max and the game-to-peer ratio:

- exec to the window mapped, to its first drawing and to its first frame with content
  (XDamage; a black or one-colour frame is blank), and how many blank frames came first;
- input to screen: a click on an empty cell and a digit key, from the raw input event
  (XInput2) to the next drawing of the window; the game's buttons answer on release, the
  peer's board on press, so each program is timed from the event it answers. The game takes
  every other digit from its number pad instead (a click), shown on a line of its own;
- Play to the first frame of the next screen, and Easy there to the board's (the game only);
- CPU over all threads (/proc/PID/task/*/schedstat) and wake-ups (context switches) while
  idle on the menu and on the board, resident and peak memory there;
- frames per second and CPU per frame of the slide to the difficulty screen (from 0.15 s to
  0.45 s after the tap, when the new screen is built).

The peer shows its board from the start: its menu and board figures are the same screen.
Run through peer.sh (it makes the X server, builds the watcher and finds the programs)."""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "e2e"))
from sudoku_driver import cell_name, completes_a_set  # noqa: E402

DESIGN_H = 800


def now_us():
    return int(time.monotonic() * 1e6)


class Launched:
    """A program started through `xwatch launch`; its standard input and output stay ours.
    A start that shows no window is tried again (twice)."""

    def __init__(self, xwatch, cmd, env):
        for attempt in range(3):
            errors = tempfile.TemporaryFile(mode="w+")
            self.proc = subprocess.Popen([xwatch, "launch", "--"] + cmd, stdin=subprocess.PIPE,
                                         stdout=subprocess.PIPE, stderr=errors, text=True,
                                         bufsize=1, env=env)
            line = self.proc.stdout.readline()
            if line:
                break
            self.proc.wait()
            errors.seek(0)
            print("%s showed no window (try %d): %s" % (cmd[0], attempt + 1, errors.read()[-400:]),
                  file=sys.stderr)
        else:
            raise RuntimeError("%s: no window" % cmd[0])
        self.start = json.loads(line)
        self.pid = self.start["pid"]
        self.window = self.start["window"]
        self.proc.wait()

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        return json.loads(self.proc.stdout.readline())

    def stop(self):
        try:
            os.kill(self.pid, 9)
        except ProcessLookupError:
            pass
        for _ in range(100):
            if not os.path.exists("/proc/%d" % self.pid):
                break
            try:
                if open("/proc/%d/stat" % self.pid).read().split()[2] == "Z":
                    break
            except OSError:
                break
            time.sleep(0.02)
        for f in (self.proc.stdin, self.proc.stdout):
            try:
                f.close()
            except OSError:
                pass


class Events:
    """Raw input events of the server and drawings of one window, as (kind, µs) pairs."""

    def __init__(self, xwatch, window):
        self.proc = subprocess.Popen([xwatch, "events", str(window)], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True, bufsize=1)
        if self.proc.stdout.readline().strip() != "ready":
            raise RuntimeError("xwatch events failed")
        self.lock = threading.Lock()
        self.items = []
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            kind, t = line.split()
            with self.lock:
                self.items.append((kind, int(t)))

    def since(self, t):
        with self.lock:
            return [e for e in self.items if e[1] >= t]

    def close(self):
        self.proc.stdin.close()
        self.proc.wait()


def xdotool(*args):
    subprocess.run(["xdotool"] + [str(a) for a in args], check=True)


def first_after(events, kind, t, before=None):
    for k, u in events:
        if k == kind and u >= t and (before is None or u < before):
            return u
    return None


def click(ev, window, x, y, hold=0.12, settle=0.3):
    """A press and a release at a window point: (press→drawing, release→drawing) in ms, each
    None when the window was not drawn before the next event (or within `settle`)."""
    xdotool("mousemove", "--window", window, int(x), int(y))
    time.sleep(0.05)
    t = now_us()
    xdotool("mousedown", 1)
    time.sleep(hold)
    xdotool("mouseup", 1)
    time.sleep(settle)
    got = ev.since(t)
    p = first_after(got, "P", t)
    r = first_after(got, "R", p or t)
    dp = first_after(got, "D", p, r) if p else None
    dr = first_after(got, "D", r) if r else None
    return ((dp - p) / 1000 if dp else None), ((dr - r) / 1000 if dr else None)


def key(ev, name, settle=0.3):
    t = now_us()
    xdotool("key", name)
    time.sleep(settle)
    got = ev.since(t)
    k = first_after(got, "K", t)
    d = first_after(got, "D", k) if k else None
    return (d - k) / 1000 if d else None


def thread_cpu_ns(pid):
    out = {}
    for tid in os.listdir("/proc/%d/task" % pid):
        try:
            out[tid] = int(open("/proc/%d/task/%s/schedstat" % (pid, tid)).read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return out


def cpu_since(pid, before):
    """CPU ns of every thread since `before` (thread_cpu_ns): threads started since count
    whole; what a thread that ended meanwhile spent after `before` is not seen."""
    now = thread_cpu_ns(pid)
    return sum(v - before.get(tid, 0) for tid, v in now.items())


def wakeups(pid):
    """Context switches of every thread, by thread name."""
    out = {}
    for tid in os.listdir("/proc/%d/task" % pid):
        try:
            text = open("/proc/%d/task/%s/status" % (pid, tid)).read()
        except OSError:
            continue
        fields = dict(l.split(":", 1) for l in text.splitlines() if ":" in l)
        n = int(fields["voluntary_ctxt_switches"]) + int(fields["nonvoluntary_ctxt_switches"])
        name = fields["Name"].strip()
        out[name] = out.get(name, 0) + n
    return out


def idle(pid, seconds):
    """CPU ms and wake-ups over `seconds` of doing nothing."""
    c0, w0 = thread_cpu_ns(pid), wakeups(pid)
    time.sleep(seconds)
    spent, w1 = cpu_since(pid, c0), wakeups(pid)
    per_thread = {k: w1.get(k, 0) - w0.get(k, 0) for k in w1}
    return spent / 1e6, sum(per_thread.values()), {k: v for k, v in per_thread.items() if v}


def memory(pid):
    fields = {}
    for line in open("/proc/%d/status" % pid):
        k, _, v = line.partition(":")
        fields[k] = v
    return int(fields["VmRSS"].split()[0]) / 1024, int(fields["VmHWM"].split()[0]) / 1024


def window_point(reply):
    x, y = reply["node"]["world"]
    return x, DESIGN_H - y


def wait_for(game, name, limit=5.0):
    end = time.monotonic() + limit
    while time.monotonic() < end:
        r = game.send("find " + name)
        if r.get("ok") and r["node"].get("running") and r["node"].get("visibleInTree"):
            if game.send("touch 1 1").get("ok"):  # refused while a slide runs
                return r
        time.sleep(0.01)
    raise RuntimeError("%s did not show" % name)


def record_start(fig, s):
    fig["map"].append(s["map_us"] / 1000)
    fig["first drawing"].append(s["first_damage_us"] / 1000)
    fig["first content"].append(s["content_us"] / 1000)
    fig["blank frames"].append(s["blank_frames"])


def game_round(args, xwatch, env, fig):
    with tempfile.TemporaryDirectory(prefix="sudoku-bench-") as data:
        g = Launched(xwatch, [args.game, "--automation", "--data-dir", data], env)
        try:
            record_start(fig, g.start)
            ev = Events(xwatch, g.window)
            try:
                time.sleep(args.settle)  # the first start's toast comes and goes
                cpu, wake, threads = idle(g.pid, args.idle)
                fig["idle menu cpu ms"].append(cpu)
                fig["idle menu wakeups"].append(wake)
                fig.setdefault("_threads menu", []).append(threads)
                rss, peak = memory(g.pid)
                fig["rss menu MB"].append(rss)
                fig["peak menu MB"].append(peak)

                # Play: the next screen's first frame, then its 0.5 s slide, timed from
                # 0.15 s after the release (the new screen is built by then) for 0.3 s.
                x, y = window_point(wait_for(g, "btnPlay"))
                xdotool("mousemove", "--window", g.window, int(x), int(y))
                time.sleep(0.05)
                t = now_us()
                xdotool("mousedown", 1)
                time.sleep(0.12)
                xdotool("mouseup", 1)
                time.sleep(0.15)
                c, t0 = thread_cpu_ns(g.pid), now_us()
                time.sleep(0.3)
                spent, t1 = cpu_since(g.pid, c) / 1e6, now_us()
                time.sleep(0.4)
                got = ev.since(t)
                r = first_after(got, "R", t)
                d = first_after(got, "D", r) if r else None
                fig["play to next screen ms"].append((d - r) / 1000 if d else None)
                frames = sum(1 for k, u in got if k == "D" and t0 <= u < t1)
                fig["slide fps"].append(frames / ((t1 - t0) / 1e6))
                fig["slide ms/frame"].append(spent / frames if frames else None)
                # Easy: the board's first frame (its sheet was decoded ahead on the
                # difficulty screen, when it could be).
                x, y = window_point(wait_for(g, "btnEasy"))
                time.sleep(0.5)  # the difficulty screen's own start is over
                _, to_board = click(ev, g.window, x, y, settle=0.5)
                fig["difficulty to board ms"].append(to_board)
                wait_for(g, cell_name(0)) if g.send("find " + cell_name(0)).get("ok") else None
                time.sleep(1.0)
                board = list(g.send("key KEY_GAME_LEVEL")["value"])
                solution = g.send("key KEY_GAME_SOLUTION")["value"]
                cpu, wake, threads = idle(g.pid, args.idle)
                fig["idle board cpu ms"].append(cpu)
                fig["idle board wakeups"].append(wake)
                fig.setdefault("_threads board", []).append(threads)

                # Keys go to the focused window; with no window manager a window that has
                # gone (the other program's, an earlier round's) can leave the focus on none.
                xdotool("windowfocus", g.window)
                done = 0
                for index, c in enumerate(board):
                    if done >= 2 * args.samples:
                        break
                    trial = list(board)
                    trial[index] = solution[index]
                    if c != "0" or completes_a_set(trial, index):
                        continue
                    cx, cy = window_point(g.send("find " + cell_name(index)))
                    press, release = click(ev, g.window, cx, cy)
                    fig["cell press ms"].append(press)
                    fig["cell ms"].append(release)
                    if done % 2 == 0:
                        # A digit key, as the peer takes its digits.
                        fig["digit ms"].append(key(ev, solution[index]))
                    else:
                        dx, dy = window_point(g.send("find footerBlock" + solution[index]))
                        press, release = click(ev, g.window, dx, dy)
                        fig["digit press ms"].append(press)
                        fig["digit pad ms"].append(release)
                    board = trial
                    done += 1
                rss, peak = memory(g.pid)
                fig["rss board MB"].append(rss)
                fig["peak board MB"].append(peak)
            finally:
                ev.close()
        finally:
            g.stop()


def peer_empty_cells(window):
    """Window points of the peer's empty cells, read from its picture: a cell without dark
    pixels around its centre has no digit. The peer draws 9 × 9 cells of 48 pixels with a
    half-cell border under its menu bar."""
    from Xlib import X, display

    d = display.Display()
    w = d.create_resource_object("window", window)
    geo = w.get_geometry()
    img = w.get_image(0, 0, geo.width, geo.height, X.ZPixmap, 0xFFFFFFFF)
    data = img.data
    stride = geo.width * 4
    bar = geo.height - geo.width + 1  # the menu bar above the square drawing area
    tile = (geo.width - 1) // 10
    cells = []
    for r in range(9):
        for c in range(9):
            cx = tile // 2 + tile * c + tile // 2
            cy = bar + tile // 2 + tile * r + tile // 2
            dark = False
            for y in range(cy - 12, cy + 12, 2):
                for x in range(cx - 12, cx + 12, 2):
                    o = y * stride + x * 4
                    if data[o] + data[o + 1] + data[o + 2] < 300:
                        dark = True
            if not dark:
                cells.append((cx, cy))
    d.close()
    return cells


def peer_round(args, xwatch, env, fig):
    p = Launched(xwatch, [args.peer], env)
    try:
        record_start(fig, p.start)
        ev = Events(xwatch, p.window)
        try:
            time.sleep(args.settle)
            cpu, wake, threads = idle(p.pid, args.idle)
            for screen in ("menu", "board"):
                fig["idle %s cpu ms" % screen].append(cpu)
                fig["idle %s wakeups" % screen].append(wake)
            fig.setdefault("_threads menu", []).append(threads)
            rss, peak = memory(p.pid)
            fig["rss menu MB"].append(rss)
            fig["peak menu MB"].append(peak)
            xdotool("windowfocus", p.window)
            for cx, cy in peer_empty_cells(p.window)[: 2 * args.samples]:
                press, _ = click(ev, p.window, cx, cy)
                fig["cell ms"].append(press)
                fig["digit ms"].append(key(ev, "5"))
            rss, peak = memory(p.pid)
            fig["rss board MB"].append(rss)
            fig["peak board MB"].append(peak)
        finally:
            ev.close()
    finally:
        p.stop()


ROWS = [
    ("map", "exec → window mapped, ms"),
    ("first drawing", "exec → first drawing, ms"),
    ("first content", "exec → first content, ms"),
    ("blank frames", "blank frames before content"),
    ("cell ms", "click on a cell → drawn, ms"),
    ("digit ms", "digit key → drawn, ms"),
    ("digit pad ms", "  (game) click on the number pad → drawn, ms"),
    ("cell press ms", "  (game) press on a cell → drawn, ms"),
    ("digit press ms", "  (game) press on the number pad → drawn, ms"),
    ("play to next screen ms", "Play → next screen's first frame, ms"),
    ("difficulty to board ms", "  (game) Easy → the board's first frame, ms"),
    ("idle menu cpu ms", "CPU idle on the menu, ms / IDLE s"),
    ("idle menu wakeups", "wake-ups idle on the menu / IDLE s"),
    ("idle board cpu ms", "CPU idle on the board, ms / IDLE s"),
    ("idle board wakeups", "wake-ups idle on the board / IDLE s"),
    ("rss menu MB", "resident memory, menu, MB"),
    ("peak menu MB", "peak memory, menu, MB"),
    ("rss board MB", "resident memory, board, MB"),
    ("peak board MB", "peak memory, board, MB"),
    ("slide fps", "slide to the next screen, frames/s"),
    ("slide ms/frame", "  CPU per frame of the slide, ms"),
]


def summary(values):
    vals = [v for v in values if v is not None]
    if not vals:
        return None
    return min(vals), statistics.median(vals), max(vals), len(values) - len(vals)


def fmt(s):
    if s is None:
        return "%-26s" % "—"
    text = "%.1f / %.1f / %.1f" % s[:3]
    if s[3]:
        text += " (%d missed)" % s[3]
    return "%-26s" % text


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--peer", required=True, help='the peer program, or "none" for the game alone')
    ap.add_argument("--xwatch", required=True)
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--idle", type=float, default=10.0)
    ap.add_argument("--settle", type=float, default=4.0,
                    help="seconds after the start before idling (the menu's toast)")
    ap.add_argument("--samples", type=int, default=5, help="half the cells clicked per round (each program clicks twice as many; the game enters half its digits by key, half by its number pad)")
    args = ap.parse_args()
    env = dict(os.environ)
    game, peer = {k: [] for k, _ in ROWS}, {k: [] for k, _ in ROWS}
    for r in range(args.rounds):
        order = [(game_round, game)]
        if args.peer != "none":
            order.append((peer_round, peer))
        if r % 2:
            order.reverse()
        for run, fig in order:
            run(args, args.xwatch, env, fig)
        print("round %d of %d done" % (r + 1, args.rounds), file=sys.stderr, flush=True)

    print("%d rounds, idle %g s; min / median / max" % (args.rounds, args.idle))
    print("%-44s %-26s %-26s %s" % ("figure", "game", "peer (sgt-solo)", "ratio"))
    for k, label in ROWS:
        g, p = summary(game[k]), summary(peer[k])
        ratio = ""
        if g and p and p[1] > 0:
            ratio = "%.2f×" % (g[1] / p[1])
        print("%-44s %s %s %s" % (label.replace("IDLE", "%g" % args.idle), fmt(g), fmt(p),
                                  ratio))
    for name, fig in (("game", game), ("peer", peer)):
        for screen in ("menu", "board"):
            rounds = fig.get("_threads " + screen)
            if rounds:
                print("%s wake-ups by thread on the %s (last round): %s"
                      % (name, screen, json.dumps(rounds[-1], sort_keys=True)))


if __name__ == "__main__":
    main()
