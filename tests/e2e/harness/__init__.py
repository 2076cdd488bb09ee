"""Drives the real program with mouse and keys, and looks at its windows and files."""

from .desktop import BUILD, Desktop, Process, built_program
from .kestil import Kestil
from .linux import LinuxDesktop
from .rect import Rect
from .waiting import wait_until
from .web import Site, page, trusted_tls
from .window import Window

__all__ = [
    "BUILD",
    "Desktop",
    "Kestil",
    "LinuxDesktop",
    "Process",
    "Rect",
    "Site",
    "Window",
    "built_program",
    "page",
    "trusted_tls",
    "wait_until",
]
