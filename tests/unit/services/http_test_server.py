#!/usr/bin/env python3
"""A local HTTP server for the HTTP client tests.

Prints "port N" once it listens on 127.0.0.1, then "got TARGET" for every
request. Targets: /ok (200 "delivered"), /fail (500), /empty (200, no body),
/created (201 "delivered"), /echo (200, the target as the body), /hang (never answers), /reset (a TCP
reset instead of an answer), /dribble (one byte a second), /big (10 MB with
its length announced) and /big-stream (10 MB, length not announced).
With --answer TARGET every request, whatever its path, is answered as TARGET.
"""
import http.server
import socket
import struct
import sys
import threading
import time

BIG = 10 * 1024 * 1024
ANSWER = None  # --answer: the target every request is answered as
OUTPUT = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, status, body):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def stream(self, chunks, length=None):
        self.send_response(200)
        if length is None:
            self.send_header("Connection", "close")
            self.close_connection = True
        else:
            self.send_header("Content-Length", str(length))
        self.end_headers()
        for chunk, pause in chunks:
            self.wfile.write(chunk)
            self.wfile.flush()
            time.sleep(pause)

    def do_GET(self):
        # One write per line under a lock: print() writes the line end
        # separately, so the lines of requests that arrive together could mix.
        with OUTPUT:
            sys.stdout.write("got " + self.path + "\n")
            sys.stdout.flush()
        route = ANSWER or self.path.split("?")[0]
        if route == "/ok":
            self.reply(200, b"delivered")
        elif route == "/fail":
            self.reply(500, b"server error")
        elif route == "/created":
            self.reply(201, b"delivered")
        elif route == "/empty":
            self.reply(200, b"")
        elif route == "/echo":
            self.reply(200, self.path.encode())
        elif route == "/hang":
            time.sleep(3600)
        elif route == "/reset":
            # A zero linger time turns the close into a reset; the socket
            # closes only once its file objects are closed too.
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.close_connection = True
            self.rfile.close()
            self.wfile.close()
            self.connection.close()
        elif route == "/dribble":
            self.stream(((b"x", 1.0) for _ in range(100)), length=100)
        elif route == "/big":
            self.stream(((b"y" * 65536, 0) for _ in range(BIG // 65536)), length=BIG)
        elif route == "/big-stream":
            self.stream(((b"y" * 65536, 0) for _ in range(BIG // 65536)))
        else:
            self.reply(404, b"")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # clients that hang up early are part of the tests


def main():
    global ANSWER
    if len(sys.argv) == 3 and sys.argv[1] == "--answer":
        ANSWER = sys.argv[2]
    server = Server(("127.0.0.1", 0), Handler)
    print("port %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
