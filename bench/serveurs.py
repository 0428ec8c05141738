#!/usr/bin/env python3
"""Update servers that misbehave, for the start-up and event-gap figures.

    serveurs.py muet PORT     accepts, reads the request, never answers
    serveurs.py goutte PORT   answers 4096 bytes, 64 at a time every 20 ms
"""
import socket
import sys
import threading
import time

mode, port = sys.argv[1], int(sys.argv[2])
ecoute = socket.socket()
ecoute.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
ecoute.bind(("127.0.0.1", port))
ecoute.listen(64)
gardees = []


def servir(connexion):
    connexion.recv(65536)
    if mode == "muet":
        gardees.append(connexion)
        return
    corps = b"Ver=2.0.0.4;" + b"x" * (4096 - 12)
    connexion.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\nConnection: close\r\n\r\n" % len(corps))
    for debut in range(0, len(corps), 64):
        connexion.sendall(corps[debut:debut + 64])
        time.sleep(0.02)
    connexion.close()


while True:
    c, _ = ecoute.accept()
    threading.Thread(target=servir, args=(c,), daemon=True).start()
