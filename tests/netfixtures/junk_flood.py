#!/usr/bin/env python3
"""Junk connections to a port on loopback: random bytes, bare connect-and-close, and resets.

Random bytes kill iperf 2.1.8's server within a few connections (a heap corruption abort).

Usage: junk_flood.py PORT SECONDS

Ends by itself after SECONDS and prints how many connections it made. Loopback only.
"""
import os
import random
import socket
import struct
import sys
import time


def main():
    port, seconds = int(sys.argv[1]), float(sys.argv[2])
    deadline = time.monotonic() + seconds
    made = 0
    while time.monotonic() < deadline:
        try:
            sock = socket.create_connection(("127.0.0.1", port), timeout=1)
        except OSError:
            time.sleep(0.05)  # the server is between two tools
            continue
        made += 1
        kind = made % 3
        try:
            if kind == 0:
                sock.sendall(os.urandom(random.randint(1, 256)))
            elif kind == 1:
                sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        except OSError:
            pass
        sock.close()
        time.sleep(0.05)  # some 20 a second: the tool dies about every second
    print(made, flush=True)


if __name__ == "__main__":
    main()
