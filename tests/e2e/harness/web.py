"""A web site on loopback, for the news reader: pages by path, and every path asked for."""

import hashlib
import ssl
import struct
import subprocess
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

# Where Windows keeps the certificates that it trusts as roots, one key by each one's SHA-1.
ROOTS = r"HKLM\Software\Microsoft\SystemCertificates\Root\Certificates"
# A certificate's own bytes, as the store's serialised form names them.
CERTIFICATE_PROPERTY = 32


class Handler(BaseHTTPRequestHandler):
    def do_GET(self):
        self.server.asked.append(self.path)
        try:
            self.server.pages[self.path](self)
        except ConnectionError:
            pass

    def log_message(self, *_):
        pass


class Site(ThreadingHTTPServer):
    def __init__(self, tls=None):
        super().__init__(("127.0.0.1", 0), Handler)
        if tls:
            self.socket = tls.wrap_socket(self.socket, server_side=True)
        self.root = f"{'https' if tls else 'http'}://127.0.0.1:{self.server_port}"
        self.pages = {}
        self.asked = []
        threading.Thread(target=self.serve_forever, daemon=True).start()

    def __exit__(self, *_):
        self.shutdown()
        self.server_close()


def page(body=b"", status=200, **headers):
    def answer(request):
        request.send_response(status)
        for name, value in {"Content_Length": len(body), **headers}.items():
            request.send_header(name.replace("_", "-"), value)
        request.end_headers()
        request.wfile.write(body)

    return answer


def openssl(*words):
    subprocess.check_output(["openssl", *map(str, words)], stderr=subprocess.STDOUT)


def trusted_tls(desktop, folder):
    """Makes an authority for this run alone, adds it to the roots of the desktop's Wine prefix,
    and gives a server context whose certificate for 127.0.0.1 it signed. Returns the context and
    the registry key to delete afterwards."""
    authority, authority_key = folder / "authority.pem", folder / "authority-key.pem"
    server, server_key = folder / "server.pem", folder / "server-key.pem"
    request, extensions = folder / "server.csr", folder / "server.ext"
    new_key = ["-newkey", "rsa:2048", "-nodes", "-days", 2]
    openssl(
        *["req", "-x509", *new_key, "-subj", "/CN=Test authority"],
        *["-addext", "basicConstraints=critical,CA:TRUE"],
        *["-addext", "keyUsage=critical,keyCertSign"],
        *["-keyout", authority_key, "-out", authority],
    )
    openssl("req", *new_key, "-subj", "/CN=127.0.0.1", "-keyout", server_key, "-out", request)
    # Wine matches the server's name against the names in DNS entries alone.
    names = "subjectAltName=DNS:127.0.0.1,IP:127.0.0.1"
    extensions.write_text(f"{names}\nextendedKeyUsage=serverAuth\n")
    openssl(
        *["x509", "-req", "-in", request, "-CA", authority, "-CAkey", authority_key],
        *["-set_serial", 2, "-days", 2, "-extfile", extensions, "-out", server],
    )

    der = ssl.PEM_cert_to_DER_cert(authority.read_text())
    blob = struct.pack("<III", CERTIFICATE_PROPERTY, 1, len(der)) + der
    key = rf"{ROOTS}\{hashlib.sha1(der).hexdigest().upper()}"
    added = desktop.run("reg", "add", key, "/v", "Blob", "/t", "REG_BINARY", "/d", blob.hex(), "/f")
    assert added.wait() == 0, "the authority could not be added to the prefix's roots"

    tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    tls.load_cert_chain(server, server_key)
    return tls, key
