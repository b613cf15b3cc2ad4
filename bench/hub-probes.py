#!/usr/bin/env python3
# The hub probed as someone on a venue's open network would probe it: a running vek-hub
# following three strips of the stand-in's demo, with a mosquitto broker of its own, and each
# probe a row of a table: whether the hub closed the connection and after how much, its
# resident memory before and at most during the probe, and health checks (GET /api/strips from
# another address every 0.1 s) during and after it.
# It listens on the usual ports (8080, 1883) and uses addresses 127.0.x.y, so it runs in a
# network namespace of its own:
#   unshare -rn python3 bench/hub-probes.py build/bin build/bin/vek-hub [probe ...]
# probes: header slowheader body fragments frame ping pipeline unmasked origin takeover
# retained idle (default all; idle last, with a hub started under an open-file limit of 1,024).
import json, os, socket, struct, subprocess, sys, tempfile, threading, time

BIN, HUB = sys.argv[1], sys.argv[2]
WANT = sys.argv[3:]
PORT = 8080
MQTT = 1883

def sh(*a, **k):
    return subprocess.Popen(list(a), **k)

def rss_kb(pid):
    try:
        for line in open(f"/proc/{pid}/status"):
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    except OSError:
        return -1
    return -1

def cpu_s(pid):
    f = open(f"/proc/{pid}/stat").read()
    rest = f[f.rindex(")") + 2:].split()
    return (int(rest[11]) + int(rest[12])) / os.sysconf("SC_CLK_TCK")

def connect(src="127.0.0.1", rcvbuf=0, timeout=5):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    if rcvbuf:
        s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, rcvbuf)
    s.bind((src, 0))
    s.settimeout(timeout)
    s.connect(("127.0.0.1", PORT))
    return s

def health(timeout=5):
    """GET /api/strips from another address: seconds to the whole answer, or None."""
    t0 = time.monotonic()
    try:
        s = connect("127.0.0.2", timeout=timeout)
        s.sendall(b"GET /api/strips HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
        data = b""
        while True:
            chunk = s.recv(65536)
            if not chunk:
                break
            data += chunk
            head, sep, body = data.partition(b"\r\n\r\n")
            if sep:
                length = 0
                for line in head.split(b"\r\n"):
                    if line.lower().startswith(b"content-length:"):
                        length = int(line.split(b":")[1])
                if len(body) >= length:
                    break
        s.close()
        if not data.startswith(b"HTTP/1.1 200"):
            return None
        return time.monotonic() - t0
    except OSError:
        return None

class Monitor(threading.Thread):
    def __init__(self, pid):
        super().__init__(daemon=True)
        self.pid = pid
        self.reset()
        self.stop = False
    def reset(self):
        self.max_rss = 0
        self.latencies = []
        self.failures = 0
    def run(self):
        while not self.stop:
            self.max_rss = max(self.max_rss, rss_kb(self.pid))
            lat = health()
            if lat is None:
                self.failures += 1
            else:
                self.latencies.append(lat)
            time.sleep(0.1)
    def summary(self):
        lat = sorted(self.latencies)
        worst = f"{lat[-1]*1000:.0f} ms" if lat else "-"
        med = f"{lat[len(lat)//2]*1000:.1f} ms" if lat else "-"
        return f"health checks {len(lat)} answered (median {med}, worst {worst}), {self.failures} failed"

def ws_frame(opcode, payload, fin=True, masked=True, announced=None):
    length = len(payload) if announced is None else announced
    b0 = (0x80 if fin else 0) | opcode
    m = 0x80 if masked else 0
    if length < 126:
        head = struct.pack("!BB", b0, m | length)
    elif length < 65536:
        head = struct.pack("!BBH", b0, m | 126, length)
    else:
        head = struct.pack("!BBQ", b0, m | 127, length)
    if masked:
        key = b"\x12\x34\x56\x78"
        payload = bytes(c ^ key[i % 4] for i, c in enumerate(payload))
        head += key
    return head + payload

def upgrade(s, path="/ws", extra=b""):
    s.sendall(b"GET " + path.encode() + b" HTTP/1.1\r\nHost: 127.0.0.1:8080\r\nUpgrade: websocket\r\n"
              b"Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
              b"Sec-WebSocket-Version: 13\r\n" + extra + b"\r\n")
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = s.recv(4096)
        if not chunk:
            break
        data += chunk
    return data

def push(s, chunk, total, seconds, rate=None):
    """Sends chunk repeatedly: up to total bytes or seconds; returns (bytes, closed, seconds)."""
    sent = 0
    t0 = time.monotonic()
    s.settimeout(0.5)
    while sent < total and time.monotonic() - t0 < seconds:
        try:
            n = s.send(chunk)
            sent += n
        except socket.timeout:
            continue
        except OSError:
            return sent, True, time.monotonic() - t0
        if rate:
            time.sleep(len(chunk) / rate)
    # Closed by the hub? A read tells.
    s.settimeout(2)
    try:
        while True:
            d = s.recv(1 << 20)
            if not d:
                return sent, True, time.monotonic() - t0
    except socket.timeout:
        return sent, False, time.monotonic() - t0
    except OSError:
        return sent, True, time.monotonic() - t0

def mb(n):
    return f"{n / 1048576:.1f} MB"

class Venue:
    def __init__(self, files=None):
        self.dir = tempfile.mkdtemp(prefix="probe-")
        conf = os.path.join(self.dir, "mosquitto.conf")
        self.brokerlog = os.path.join(self.dir, "broker.log")
        open(conf, "w").write(f"listener {MQTT} 127.0.0.1\nallow_anonymous true\npersistence false\n"
                              f"log_dest file {self.brokerlog}\nset_tcp_nodelay true\nuser root\n")
        self.broker = sh("mosquitto", "-c", conf, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.standin = sh(f"{BIN}/vek-scoring-machine", "demo", "--strips", "1-3", "--data", self.dir,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.files = files
        self.start_hub()
    def start_hub(self):
        args = [HUB, "--strips", "1-3", "--data", self.dir, "--mqtt-host", "127.0.0.1",
                "--http-port", str(PORT), "--record", "off"]
        if self.files:
            args = ["prlimit", f"--nofile={self.files}:{self.files}"] + args
        self.hublog = open(os.path.join(self.dir, "hub.log"), "w")
        self.hub = sh(*args, stdout=self.hublog, stderr=subprocess.STDOUT)
        for _ in range(300):
            try:
                s = connect("127.0.0.2", timeout=1)
                s.sendall(b"GET /api/strips HTTP/1.1\r\nHost: x\r\n\r\n")
                d = s.recv(65536)
                s.close()
                body = d.partition(b"\r\n\r\n")[2]
                if body.count(b'"link":true') == 3:
                    break
            except OSError:
                pass
            time.sleep(0.1)
        time.sleep(2)
        self.monitor = Monitor(self.hub.pid)
        self.monitor.start()
    def close(self):
        self.monitor.stop = True
        for p in (self.hub, self.standin, self.broker):
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()

def report(name, venue, before, text):
    time.sleep(1.0)
    after = health()
    print(f"| {name} | {text}; hub {before/1024:.0f} MB before, at most {venue.monitor.max_rss/1024:.0f} MB "
          f"during; {venue.monitor.summary()}; after: "
          f"{'answered in %.1f ms' % (after*1000) if after else 'NOT answered'} |", flush=True)

def probe(name):
    return not WANT or name in WANT

def main():
    os.system("ip link set lo up")
    v = Venue()
    pid = v.hub.pid
    try:
        if probe("header"):
            before = rss_kb(pid); v.monitor.reset()
            s = connect()
            s.sendall(b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Long: ")
            sent, closed, secs = push(s, b"a" * 65536, 1 << 40, 20)
            report("a request header that never ends, 20 s", v, before,
                   f"closed {'yes' if closed else 'NO'} after {mb(sent)} sent in {secs:.1f} s")
        if probe("slowheader"):
            before = rss_kb(pid); v.monitor.reset()
            s = connect()
            s.sendall(b"GET / HTTP/1.1\r\n")
            t0 = time.monotonic()
            s.settimeout(0.2)
            closed = False
            while time.monotonic() - t0 < 20:
                try:
                    s.send(b"X")
                    d = s.recv(4096)
                    if not d:
                        closed = True; break
                except socket.timeout:
                    continue
                except OSError:
                    closed = True; break
            report("a request sent a byte each 0.2 s", v, before,
                   f"closed {'yes' if closed else 'NO'} after {time.monotonic()-t0:.1f} s")
        if probe("body"):
            before = rss_kb(pid); v.monitor.reset()
            s = connect()
            s.sendall(b"POST /api/strips HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 536870912\r\n\r\n")
            sent, closed, secs = push(s, b"b" * 65536, 512 << 20, 60)
            report("a 512 MB request body to a GET-only server", v, before,
                   f"closed {'yes' if closed else 'NO'} after {mb(sent)} sent in {secs:.1f} s")
        if probe("fragments"):
            before = rss_kb(pid); v.monitor.reset()
            s = connect()
            upgrade(s)
            s.sendall(ws_frame(1, b"x" * 1024, fin=False))
            sent, closed, secs = push(s, ws_frame(0, b"x" * 1024, fin=False) * 64, 1 << 30, 60)
            report("a 1 GB WebSocket message in 1 KB fragments", v, before,
                   f"closed {'yes' if closed else 'NO'} after {mb(sent)} sent in {secs:.1f} s")
        if probe("frame"):
            before = rss_kb(pid); v.monitor.reset()
            s = connect()
            upgrade(s)
            s.sendall(ws_frame(2, b"", announced=256 << 20))
            sent, closed, secs = push(s, b"y" * 65536, 256 << 20, 60)
            report("a 256 MB WebSocket frame", v, before,
                   f"closed {'yes' if closed else 'NO'} after {mb(sent)} sent in {secs:.1f} s")
        if probe("ping"):
            before = rss_kb(pid); v.monitor.reset()
            s = connect(rcvbuf=4096)
            upgrade(s)
            sent, closed, secs = push(s, ws_frame(9, b"p" * 125) * 500, 1 << 40, 20)
            report("a ping flood whose pongs are never read, 20 s", v, before,
                   f"closed {'yes' if closed else 'NO'} after {mb(sent)} of pings in {secs:.1f} s")
        if probe("pipeline"):
            for rate in (None, 2000):
                before = rss_kb(pid); v.monitor.reset()
                s = connect(rcvbuf=4096)
                req = b"GET /api/strips HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
                sent, closed, secs = push(s, req * (1 if rate else 100), 1 << 40, 20,
                                          rate=(rate * len(req)) if rate else None)
                report(f"pipelined GET /api/strips never read{', 2,000 a second' if rate else ''}", v, before,
                       f"closed {'yes' if closed else 'NO'} after {sent // len(req)} requests in {secs:.1f} s")
        if probe("unmasked"):
            before = rss_kb(pid); v.monitor.reset()
            s = connect()
            upgrade(s)
            s.sendall(ws_frame(1, b'{"strip":"1"}', masked=False))
            s.settimeout(0.5)
            data = b""
            closed = False
            t0 = time.monotonic()
            while time.monotonic() - t0 < 3:
                try:
                    d = s.recv(65536)
                except socket.timeout:
                    continue
                except OSError:
                    closed = True; break
                if not d:
                    closed = True; break
                data += d
            i = data.find(b"\x88")
            code = struct.unpack("!H", data[i + 2:i + 4])[0] if i >= 0 and len(data) > i + 3 else None
            report("an unmasked client WebSocket frame", v, before,
                   f"close frame {code}, connection {'closed' if closed else 'OPEN after 3 s'}")
        if probe("origin"):
            for origin in (b"http://evil.example", b"http://127.0.0.1:8080", None):
                s = connect()
                head = upgrade(s, extra=(b"Origin: " + origin + b"\r\n") if origin else b"")
                status = head.split(b"\r\n")[0].decode()
                acao = [l for l in head.split(b"\r\n") if l.lower().startswith(b"access-control-allow-origin")]
                print(f"| the WebSocket upgrade, Origin {origin.decode() if origin else '(none)'} | {status}; "
                      f"{acao[0].decode() if acao else 'no Access-Control-Allow-Origin'} |", flush=True)
        if probe("takeover"):
            # Strip 1's connection topic, watched for 15 s while a client connects as vek-hub-1.
            watch = sh("mosquitto_sub", "-h", "127.0.0.1", "-t", "openpiste/1/apparatus/connection",
                       stdout=subprocess.PIPE, text=True)
            time.sleep(1)
            intruder = sh("mosquitto_sub", "-h", "127.0.0.1", "-i", "vek-hub-1", "-t", "x",
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(15)
            intruder.terminate(); watch.terminate()
            lines = watch.communicate()[0].splitlines()
            offline = sum(1 for l in lines if '"online":false' in l)
            print(f"| a client connecting to the broker as vek-hub-1, 15 s | strip 1 offline {offline} times |",
                  flush=True)
            # With the hub's real id of this run (from the broker's log, which no client sees).
            ids = [l.split(" as ")[1].split(" ")[0] for l in open(v.brokerlog) if " as vek-hub-" in l]
            real = [i for i in ids if i.endswith("-1")][0]
            watch = sh("mosquitto_sub", "-h", "127.0.0.1", "-t", "openpiste/1/apparatus/connection",
                       stdout=subprocess.PIPE, text=True)
            time.sleep(1)
            t0 = time.monotonic()
            intruder = sh("mosquitto_sub", "-h", "127.0.0.1", "-i", real, "-t", "x",
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(20)
            intruder.terminate()
            time.sleep(35)
            watch.terminate()
            lines = watch.communicate()[0].splitlines()
            offline = sum(1 for l in lines if '"online":false' in l)
            said = [l.strip() for l in open(os.path.join(v.dir, "hub.log")) if "times in a row" in l]
            print(f"| the same with the hub's real client id of this run ({real}), 20 s, then gone | "
                  f"strip 1 offline {offline} times; hub: {said[0] if said else 'nothing said'}; "
                  f"last state: {lines[-1] if lines else '-'} |", flush=True)
        if probe("retained"):
            for topic, fake in (("openpiste/2/apparatus/score", '{"fake":true}'),
                                ("openpiste/2/apparatus/connection", '{"online":false}')):
                watch = sh("mosquitto_sub", "-h", "127.0.0.1", "-t", topic, stdout=subprocess.PIPE, text=True)
                time.sleep(1)
                seen = []
                def read():
                    for line in watch.stdout:
                        seen.append((time.monotonic(), line.strip()))
                threading.Thread(target=read, daemon=True).start()
                time.sleep(0.5)
                t0 = time.monotonic()
                subprocess.run(["mosquitto_pub", "-h", "127.0.0.1", "-r", "-t", topic, "-m", fake])
                time.sleep(3)
                watch.terminate()
                after = [(t, l) for t, l in seen if t >= t0 and l != fake]
                late = subprocess.run(["mosquitto_sub", "-h", "127.0.0.1", "-t", topic, "-C", "1", "-W", "2"],
                                      capture_output=True, text=True).stdout.strip()
                print(f"| an anonymous retained publish of {fake} on {topic} | replaced by the hub's own after "
                      f"{(after[0][0]-t0)*1000:.0f} ms; a subscriber arriving later reads "
                      f"{'the hub’s' if 'OPP2' in late else late} |" if after else
                      f"| retained {topic} | NOT replaced |", flush=True)
        if probe("idle"):
            v.close()
            for sources in (1, 20):
                w = Venue(files=1024)
                pid2 = w.hub.pid
                before = rss_kb(pid2); w.monitor.reset()
                held = []
                refused = 0
                for i in range(1000):
                    try:
                        held.append(connect(f"127.0.{1 + i % sources // 250}.{10 + i % sources % 250}", timeout=2))
                    except OSError:
                        refused += 1
                c0 = cpu_s(pid2); t0 = time.monotonic()
                time.sleep(15)
                cpu = (cpu_s(pid2) - c0) / (time.monotonic() - t0) * 100
                open_now = 0
                for s in held:
                    s.settimeout(0.01)
                    try:
                        d = s.recv(1)
                        if d:
                            open_now += 1
                    except socket.timeout:
                        open_now += 1
                    except OSError:
                        pass
                report(f"1,000 idle connections from {sources} address(es), open-file limit 1,024, held 15 s",
                       w, before, f"{open_now} still open at the end; hub CPU {cpu:.1f} % of a core meanwhile")
                for s in held:
                    s.close()
                w.close()
            return
    finally:
        try:
            v.close()
        except Exception:
            pass

main()
