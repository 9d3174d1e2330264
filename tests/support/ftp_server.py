"""A loopback FTP server for the upload tests.

Usage: ftp_server.py ROOT USER:PASSWORD:PERMISSIONS...
Serves ROOT on 127.0.0.1 at a free port, prints the port on its first line, and ends when its standard input
closes (so it never outlives the test that started it).
"""
import logging
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    root = sys.argv[1]
    authorizer = DummyAuthorizer()
    for spec in sys.argv[2:]:
        user, rest = spec.split(":", 1)
        password, permissions = rest.rsplit(":", 1)
        authorizer.add_user(user, password, root, perm=permissions)
    logging.basicConfig(level=logging.WARNING)

    class Handler(FTPHandler):
        pass

    Handler.authorizer = authorizer
    server = FTPServer(("127.0.0.1", 0), Handler)
    print(server.address[1], flush=True)

    def end_with_parent():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=end_with_parent, daemon=True).start()
    server.serve_forever(timeout=0.2)


if __name__ == "__main__":
    main()
