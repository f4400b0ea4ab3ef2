#!/usr/bin/env python3
"""Writes the three driving scenes of the game (collect, fuel, checkpoints) into assets/scenes/.

They share the selection screen, the HUD, the end screen, the cars, the cameras and the city; only
the game mode's rules, records and objects differ, so they are made from one description here.
Run by hand after a change (python3 tools/scenes/driving_scenes.py); the scene files it writes
are kept in the repository and read by the game like any other scene file.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.join(HERE, "..", "..", "assets", "scenes")

GOLD = [1.0, 0.78, 0.2, 1]
SOFT = [0.78, 0.82, 0.9, 1]
WHITE = [1, 1, 1, 1]


def comp(kind, **fields):
    c = {"type": kind}
    if fields:
        c["fields"] = fields
    return c


def obj(name, components=(), children=(), **extra):
    o = {"name": name}
    o.update(extra)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def anchor(corner, x, y, w, h, container=None):
    """A rect of w x h pixels, x/y from the named corner (or centre) of the screen or container."""
    ax, ay = {"tl": (0, 0), "tr": (1, 0), "bl": (0, 1), "br": (1, 1), "t": (0.5, 0), "b": (0.5, 1),
              "c": (0.5, 0.5), "l": (0, 0.5), "r": (1, 0.5)}[corner]
    x0 = x - w * ax if corner in ("t", "b", "c") else (x if ax == 0 else -x - w)
    y0 = y - h * ay if corner in ("l", "r", "c") else (y if ay == 0 else -y - h)
    if corner in ("t", "b", "c"):
        x0 = -w / 2 + x
    if corner in ("l", "r", "c"):
        y0 = -h / 2 + y
    fields = {"anchorMin": [ax, ay], "anchorMax": [ax, ay], "offsetMin": [x0, y0], "offsetMax": [x0 + w, y0 + h]}
    if container:
        fields["container"] = container
    return comp("WidgetAnchor", **fields)


def fill(container):
    return comp("WidgetAnchor", container=container, anchorMin=[0, 0], anchorMax=[1, 1], offsetMin=[0, 0],
                offsetMax=[0, 0])


def label(name, text, place, size=24, color=WHITE, align="UpperLeft", **extra):
    return obj(name, [comp("TextLabel", text=text, fontSize=size, color=color, alignment=align), place], **extra)


def panel(name, place, children=(), sprite="Sprites/ui_panel", **extra):
    return obj(name, [comp("SpriteWidget", sprite=sprite), place], children, **extra)


def button(name, path, text, place, target, component, operation, sprite="Sprites/ui_button", size=24,
           color=WHITE, **extra):
    """A tappable button: its face, its caption filling it, and what a tap calls."""
    return obj(name, [comp("SpriteWidget", sprite=sprite), place,
                      comp("TapBinding", target=target, component=component, operation=operation)],
               [label("Text", text, fill(path), size=size, color=color, align="MiddleCenter")], **extra)


MODES = {
    "collect": {
        "title": "Collect",
        "gameType": "CollectedItem",
        "scoreType": "BestScore",
        "recordCaption": "Most passengers",
        "rules": "Pick up as many passengers as you can before the clock runs out.",
        "fields": {"timeToGameOver": 120, "isIncraseTimer": False, "timerDecreaseLabel": "UI/Game/Right/Timer",
                   "countPickUpItemsLabel": "UI/Game/Right/Items/Count"},
    },
    "fuel": {
        "title": "Fuel",
        "gameType": "LimitedFuel",
        "scoreType": "BestScore",
        "recordCaption": "Longest drive (m)",
        "rules": "Drive as far as the fuel lasts. Jerrycans along the roads fill the tank.",
        "fields": {"fuelSlider": "UI/Game/Right/Fuel/Gauge", "fuelValue": 1, "factorFuelDecrease": 1.2,
                   "jerrycanValue": 0.4, "jerrycanValueRandom": 0.1, "helpFactorFuelSlider": 0.05, "countFuel": 3,
                   "fuelCountUI": ["UI/Game/Right/Fuel/Tank0", "UI/Game/Right/Fuel/Tank1", "UI/Game/Right/Fuel/Tank2"],
                   "fuel_On": "Sprites/fuel_on", "fuel_Off": "Sprites/fuel_off"},
    },
    "checkpoints": {
        "title": "Checkpoints",
        "gameType": "Checkpoints",
        "scoreType": "BestTime",
        "recordCaption": "Best time",
        "rules": "Pass every checkpoint in order; the arrow points to the next one.",
        "fields": {"isIncraseTimer": True, "timerIncreaseLabel": "UI/Game/Right/Timer",
                   "distanceLabel": "UI/Game/Right/Next/Metres", "ArrowPointer": "Cars/Car0/Arrow"},
    },
}

# The player's cars: card name, template, and the figures the selection screen shows.
CARS = [
    ("Comet", "Cars/PlayerCar", "A light hatchback: quick off the line, easy to place."),
    ("Vanguard", "Cars/PlayerCar", "A saloon with a long wheelbase: steady at speed."),
    ("Ridge", "Cars/PlayerCar", "A high pickup: slow to turn, hard to stop."),
]


def selection(mode):
    m = MODES[mode]
    cards = []
    for i, (name, _, blurb) in enumerate(CARS):
        path = "UI/Select/Cards/Card%d" % i
        cards.append(obj("Card%d" % i, [], [
            label("Name", name, anchor("tl", 40, 150, 520, 60), size=44, color=WHITE),
            label("Blurb", blurb, anchor("tl", 40, 210, 520, 60), size=20, color=SOFT),
        ], active=i == 0))
    return obj("Select", [], [
        panel("Panel", anchor("tl", 16, 16, 600, 688)),
        label("Mode", m["title"].upper(), anchor("tl", 40, 40, 520, 40), size=22, color=GOLD),
        label("Title", "Choose your car", anchor("tl", 40, 72, 520, 60), size=40),
        obj("Cards", [], cards),
        label("Rules", m["rules"], anchor("tl", 40, 300, 520, 60), size=20, color=SOFT),
        button("Left", "UI/Select/Left", "", anchor("tl", 40, 380, 96, 96), "Screens", "KorvelSelect", "SwitchLeft",
               sprite="Sprites/ui_arrow_left"),
        button("Right", "UI/Select/Right", "", anchor("tl", 150, 380, 96, 96), "Screens", "KorvelSelect",
               "SwitchRight", sprite="Sprites/ui_arrow_right"),
        button("Start", "UI/Select/Start", "Start", anchor("tl", 280, 380, 280, 96), "Screens", "KorvelSelect",
               "Load", size=34, color=GOLD),
        label("Best", m["recordCaption"], anchor("tl", 40, 520, 300, 40), size=22, color=SOFT, children=[
            label("Value", "", anchor("tl", 340, 520, 220, 40), size=28, color=GOLD)]),
        button("Menu", "UI/Select/Menu", "Menu", anchor("bl", 40, 40, 160, 60), "Pause", "PauseMenu", "BackToMenu",
               size=22),
    ])


def hud(mode):
    right = []
    if mode == "collect":
        right += [label("TimeCaption", "TIME LEFT", anchor("tr", 36, 28, 220, 24), size=16, color=SOFT),
                  label("Timer", "", anchor("tr", 36, 48, 220, 48), size=40),
                  obj("Items", [], [label("Caption", "PASSENGERS", anchor("tr", 36, 104, 220, 24), size=16, color=SOFT),
                                    label("Count", "0", anchor("tr", 36, 124, 220, 48), size=40, color=GOLD)])]
    if mode == "fuel":
        tanks = [obj("Tank%d" % i, [comp("SpriteWidget", sprite="Sprites/fuel_on", preserveAspect=True),
                                    anchor("tr", 36 + (2 - i) * 56, 104, 48, 48)]) for i in range(3)]
        right += [obj("Fuel", [], [label("Caption", "FUEL", anchor("tr", 36, 28, 220, 24), size=16, color=SOFT),
                                   obj("Gauge", [comp("Slider", value=1), anchor("tr", 36, 56, 200, 20)])] + tanks)]
    if mode == "checkpoints":
        right += [label("TimeCaption", "TIME", anchor("tr", 36, 28, 220, 24), size=16, color=SOFT),
                  label("Timer", "", anchor("tr", 36, 48, 220, 48), size=40),
                  obj("Next", [], [label("Caption", "NEXT CHECKPOINT (m)", anchor("tr", 36, 104, 220, 24), size=16,
                                         color=SOFT),
                                   label("Metres", "", anchor("tr", 36, 124, 220, 48), size=40, color=GOLD)])]
    pedal = lambda name, text, x, value: obj(name, [
        comp("SpriteWidget", sprite="Sprites/ui_pedal"), anchor("br", x, 24, 120, 150),
        comp("AxisButton", axis="Vertical", value=value)], [
        label("Text", text, fill("UI/Game/Pedals/" + name), size=22, align="MiddleCenter")])
    arrow = lambda name, sprite, x, value: obj(name, [
        comp("SpriteWidget", sprite=sprite), anchor("bl", x, 40, 130, 130),
        comp("AxisButton", axis="Horizontal", value=value)])
    return obj("Game", [], [
        panel("Left", anchor("tl", 16, 16, 330 if mode == "fuel" else 120, 130), [
            label("GearCaption", "GEAR", anchor("tl", 36, 28, 80, 24), size=16, color=SOFT)]),
        label("Gear", "P", anchor("tl", 36, 48, 80, 70), size=56, color=GOLD),
        obj("Distance", [], [
            label("Caption", "DISTANCE (m)", anchor("tl", 140, 28, 180, 24), size=16, color=SOFT),
            label("Metres", "0", anchor("tl", 140, 52, 190, 60), size=44)]),
        obj("Dial", [comp("SpriteWidget", sprite="Sprites/ui_dial"), anchor("tl", 16, 156, 150, 150)]),
        obj("Needle", [comp("SpriteWidget", sprite="Sprites/ui_needle"), anchor("tl", 16, 156, 150, 150)]),
        panel("Right", anchor("tr", 16, 16, 260, 180), right),
        obj("Countdown", [comp("SpriteWidget", preserveAspect=True), anchor("c", 0, -60, 360, 220),
                          comp("ScaleTween", **{"from": [1, 1, 1], "to": [1.3, 1.3, 1.3], "duration": 0.3})],
            active=False),
        obj("Controls", [], [
            obj("Buttons", [], [arrow("SteerLeft", "Sprites/ui_arrow_left", 24, -1),
                                arrow("SteerRight", "Sprites/ui_arrow_right", 170, 1)]),
            obj("Tilt", [], [label("Hint", "Tilt to steer", anchor("bl", 40, 60, 300, 40), size=22, color=SOFT)],
                active=False)]),
        obj("Pedals", [], [pedal("Gas", "GAS", 24, 1), pedal("Brake", "BRAKE", 160, -1)]),
        button("Camera", "UI/Game/Camera", "Camera", anchor("b", -90, 30, 160, 64), "Game", "KorvelGame",
               "ChengeCameraState", size=22),
        button("Reset", "UI/Game/Reset", "Reset", anchor("b", 90, 30, 160, 64), "Game", "KorvelGame", "ResetCar",
               size=22, active=False),
        button("Take", "UI/Game/Take", "Take", anchor("b", 0, 110, 200, 64), "Game", "KorvelGame", "PickItem",
               size=24, color=GOLD, active=False),
        obj("Checkpoints", []),
    ])


def end_screen():
    return obj("End", [], [
        panel("Panel", anchor("c", 0, 0, 560, 400)),
        label("Title", "GAME OVER", anchor("c", 0, -140, 500, 60), size=44, color=GOLD, align="MiddleCenter"),
        label("Score", "", anchor("c", 0, -60, 500, 60), size=40, align="MiddleCenter"),
        label("Current", "", anchor("c", 0, 0, 500, 40), size=22, color=SOFT, align="MiddleCenter"),
        button("PlayAgain", "UI/End/PlayAgain", "Play again", anchor("c", -130, 110, 220, 72), "Pause", "PauseMenu",
               "Restart", size=26, color=GOLD),
        button("Menu", "UI/End/Menu", "Menu", anchor("c", 130, 110, 220, 72), "Pause", "PauseMenu", "BackToMenu",
               size=26),
    ], active=False)


def world(mode):
    """The city and the mode's objects in it (placeholder track until the city stands)."""
    items = []
    if mode == "collect":
        items = [obj("Passengers", [], [obj("Spot%d" % i, template="Items/PassengerSpot", position=[0, 0, 20 + 25 * i])
                                        for i in range(3)])]
    if mode == "fuel":
        items = [obj("Jerrycans", [], [obj("Spot%d" % i, template="Items/JerrycanSpot", position=[0, 0, 40 + 60 * i])
                                       for i in range(3)])]
    if mode == "checkpoints":
        items = [obj("Gates", [], [obj("Gate%d" % i, template="Track/Checkpoint", position=[0, 0, 30 * (i + 1)])
                                   for i in range(10)])]
    return obj("World", [], [obj("Road", template="Track/Road")] + items, active=False)


def scene(mode):
    m = MODES[mode]
    game = {
        "PlaceForAnimal": "Cars/Car0/PlaceForAnimal", "Models": [],
        "carModels": ["Cars/Car%d" % i for i in range(len(CARS))],
        "viewsCarInside": ["Cars/Car%d/InsideView" % i for i in range(len(CARS))],
        "vehicleCamera": "Cameras/Outside", "subVehicleCamera": "Cameras/Inside",
        "resetButton": "UI/Game/Reset", "gameWorld": "World", "isOneCarController": False,
        "spaceType": "space2D_and_space3D", "gameType": m["gameType"],
        "distanceContainer": "UI/Game/Distance", "collectedItemContainer": "UI/Game/Right/Items",
        "checkpointContainer": "UI/Game/Right/Next",
        "isCountdown": True, "timerCountdown": 3, "countdownSprite": "UI/Game/Countdown",
        "countdownScale": "UI/Game/Countdown",
        "countdown": ["Sprites/countdown_three", "Sprites/countdown_two", "Sprites/countdown_one",
                      "Sprites/countdown_go"],
        "countDownSounds": ["Sounds/countdown_go", "Sounds/countdown_tick"],
        "pickUpItemSound": "Sounds/pickup", "startEngine": "Sounds/engine_start",
    }
    if mode == "checkpoints":
        game["checkpoints"] = ["World/Gates/Gate%d" % i for i in range(10)]
    if mode != "collect":
        game["collectedItemContainer"] = "UI/Game/Checkpoints"
    if mode != "checkpoints":
        game["checkpointContainer"] = "UI/Game/Checkpoints"
    game.update(m["fields"])
    cars = [obj("Car%d" % i, template=template, active=False, position=[0, 0.5, 0],
                children=[obj("PlaceForAnimal", position=[0.4, 0.9, -0.3]), obj("InsideView", active=False)] +
                         ([obj("Arrow", position=[0, 2.2, 0])] if mode == "checkpoints" and i == 0 else []))
            for i, (_, template, _) in enumerate(CARS)]
    objects = [
        obj("Game", [comp("KorvelGame", **game)]),
        obj("Screens", [comp("KorvelSelect", selectContainer="UI/Select", gameContainer="UI/Game",
                             endGameContainer="UI/End", select3dContainer="Stage", itemIndex=0,
                             selectItems=["UI/Select/Cards/Card%d" % i for i in range(len(CARS))],
                             selectItemsModels=[])]),
        obj("HUD", [comp("GameUIController", controlsContainer="UI/Game/Controls",
                         accelerometerControls="UI/Game/Controls/Tilt", simpleControls="UI/Game/Controls/Buttons",
                         gearLabel="UI/Game/Gear", distanceLabel="UI/Game/Distance/Metres",
                         speedometerSprite="UI/Game/Needle", speedometerAngles=[132, -132],
                         buttonTake="UI/Game/Take")]),
        obj("Score", [comp("BestScore", scoreType=m["scoreType"], bestScoreLabel="UI/Select/Best/Value",
                           currentScoreLabel="UI/End/Current", endGameScoreLabel="UI/End/Score")]),
        obj("Settings", [comp("GameSettings")]),
        obj("Pause", [comp("PauseMenu"), comp("DrivingKeys")]),
        obj("Traffic", [comp("Traffic")]),
        obj("Sound", [comp("AudioPlayer", oneShotSoundsSource="Sound/OneShots", loopSoundSource="Sound/Loop",
                           sources=["Sound/OneShots", "Sound/Loop"])],
            [obj("OneShots", [comp("AudioSource")]), obj("Loop", [comp("AudioSource")])]),
        obj("Cars", [], cars),
        obj("Cameras", [], [
            obj("Outside", [comp("VehicleCamera", enabled=False) if False else {"type": "VehicleCamera", "enabled": False},
                            comp("Camera", farClipPlane=600), comp("AudioListener")],
                active=False, position=[0, 3, -6]),
            obj("Inside", [comp("VehicleCamera", useFixedAnchor=True), comp("Camera", farClipPlane=600)], active=False),
        ]),
        obj("Stage", [], [obj("Camera", [comp("Camera", backgroundColor=[0.09, 0.12, 0.2])], position=[0, 2, -2],
                              rotation=[10, 0, 0]),
                          obj("Turntable", position=[0, 0, 5])]),
        obj("Sun", [comp("Light", type="Directional", color=[1, 0.95, 0.85], intensity=1.0)], rotation=[50, 30, 0]),
        world(mode),
        obj("UI", [], [selection(mode), hud(mode), end_screen()]),
    ]
    header = "// %s: generated by tools/scenes/driving_scenes.py; change that script, not this file.\n" % m["title"]
    return header + json.dumps({"objects": objects}, indent=1) + "\n"


def main():
    for mode in MODES:
        with open(os.path.join(SCENES, mode + ".scene.json"), "w") as f:
            f.write(scene(mode))


if __name__ == "__main__":
    main()
