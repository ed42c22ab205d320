#!/usr/bin/env python3
"""A TCP forwarder on loopback that resets every Nth connection.

Usage: resetting_forwarder.py LISTEN_PORT TARGET_PORT EVERY SECONDS

Prints "listening" once it accepts, then one line per connection: its number and "reset" or
"forwarded". Ends by itself after SECONDS; loopback only.
"""
import select
import socket
import struct
import sys
import threading
import time

HOST = "127.0.0.1"


def pump(source, sink):
    try:
        while True:
            data = source.recv(65536)
            if not data:
                break
            sink.sendall(data)
    except OSError:
        pass
    finally:
        for sock in (source, sink):
            try:
                sock.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


def reset(sock):
    # SO_LINGER with a zero timeout: close() sends RST instead of FIN.
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    sock.close()


def main():
    listen_port, target_port, every, seconds = (int(a) for a in sys.argv[1:5])
    deadline = time.monotonic() + seconds
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind((HOST, listen_port))
    server.listen(64)
    print("listening", flush=True)
    count = 0
    while time.monotonic() < deadline:
        ready, _, _ = select.select([server], [], [], 0.2)
        if not ready:
            continue
        client, _ = server.accept()
        count += 1
        if count % every == 0:
            reset(client)
            print(count, "reset", flush=True)
            continue
        try:
            upstream = socket.create_connection((HOST, target_port), timeout=5)
        except OSError:
            reset(client)
            print(count, "reset", flush=True)
            continue
        upstream.settimeout(None)
        for source, sink in ((client, upstream), (upstream, client)):
            threading.Thread(target=pump, args=(source, sink), daemon=True).start()
        print(count, "forwarded", flush=True)


if __name__ == "__main__":
    main()
