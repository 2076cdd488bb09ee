# A Kestil plugin. Kestil starts this program and talks to it with one JSON object per line:
# Kestil writes to our standard input, and we write to our standard output. Whatever we print to
# standard error goes to Kestil's Log tab.
#
# From Kestil:  "hello" first, "event" when the user works a control, "visible" when our tab is
#               selected or left, and "shutdown" last.
# To Kestil:    "ui" with the whole screen, "log", "notify" and "open".

import json
import sys

# The lines are UTF-8, whatever the system's code page.
for stream in (sys.stdin, sys.stdout, sys.stderr):
    stream.reconfigure(encoding="utf-8")

state = {"count": 0, "name": "", "loud": False, "speed": 50, "color": "Blue"}


def send(kind, **keys):
    print(json.dumps({"type": kind, **keys}), flush=True)


def row(*children):
    return {"t": "hbox", "children": children}


def screen():
    greeting = f"Hello, {state['name']}!" if state["name"] else "Type your name below."
    if state["loud"]:
        greeting = greeting.upper()
    speed = state["speed"]
    children = [
        {"t": "heading", "text": "Hello from a plugin"},
        {"t": "label", "text": greeting, "size": 18, "color": "#1e5fa8"},
        row(
            {"t": "label", "text": "Your name:"},
            {"t": "text", "id": "name", "value": state["name"], "hint": "name", "width": 220},
        ),
        {"t": "checkbox", "id": "loud", "text": "Shout", "value": state["loud"]},
        {"t": "separator"},
        row(
            {"t": "button", "id": "count", "text": f"Clicked {state['count']} times"},
            {"t": "button", "id": "reset", "text": "Reset", "enabled": state["count"] > 0},
            {"t": "button", "id": "notify", "text": "Show a message"},
        ),
        {"t": "slider", "id": "speed", "min": 0, "max": 100, "value": speed, "text": "Speed"},
        {"t": "progress", "value": speed / 100, "text": f"{speed}%"},
        row(
            {"t": "label", "text": "Color:"},
            {"t": "combo", "id": "color", "options": ["Red", "Green", "Blue"], "value": state["color"]},
        ),
        {"t": "link", "text": "Plugin guide", "url": "https://jsonlines.org/"},
    ]
    return {"t": "vbox", "spacing": 8, "children": children}


def on_event(control, value):
    if control == "count":
        state["count"] += 1
    elif control == "reset":
        state["count"] = 0
    elif control == "speed":
        state["speed"] = int(value)
    elif control in ("name", "loud", "color"):
        state[control] = value
    elif control == "notify":
        who = state["name"] or "Someone"
        send("notify", title="Hello plugin", text=f"{who} pressed the button.", seconds=8)


for line in sys.stdin:
    message = json.loads(line)
    if message["type"] == "hello":
        send("log", text="Hello plugin started")
        send("ui", tree=screen())
    elif message["type"] == "event":
        on_event(message["id"], message.get("value"))
        send("ui", tree=screen())
    elif message["type"] == "shutdown":
        break
