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
        "fields": {"fuelSlider": "UI/Game/Right/Fuel/Gauge", "fuelValue": 1, "factorFuelDecrease": 0.45,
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

# The player's cars: card name, template, what the selection screen says of it, and its figures.
CARS = [
    ("Comet", "Cars/PlayerCar", "The city hatchback: light, forgiving, easy to place.",
     "Acceleration 3/5   Top speed 3/5   Grip 3/5"),
    ("Arrow", "Cars/SportsCar", "A low coupe: quick, sharp, and it bites back.",
     "Acceleration 5/5   Top speed 5/5   Grip 4/5"),
    ("Ridge", "Cars/PickupCar", "A high pickup: heavy and steady, slow to turn.",
     "Acceleration 2/5   Top speed 3/5   Grip 2/5"),
]

# Traffic: the bot templates, and how the city's circuits are used.
BOTS = ["template:Cars/BotSaloon", "template:Cars/BotTaxi", "template:Cars/BotVan", "template:Cars/BotBus",
        "template:Cars/BotCar"]

# The shipped city, moved so that the start (the origin) is the right-hand lane of its middle
# avenue, heading north; the avenue runs straight on for about 850 m.
CITY = {"designFile": "cities/korvel.city.json", "offset": [-445, 0, -25]}
SKY = [0.7, 0.77, 0.86]


def template_look(template):
    """The style and colour of a car template's CarModel, for the selection stage's models."""
    path = os.path.join(HERE, "..", "..", "assets", "resources", template + ".template.json")
    text = "\n".join(line for line in open(path) if not line.lstrip().startswith("//"))
    for c in json.loads(text)["object"]["components"]:
        if c["type"] == "CarModel":
            return c.get("fields", {})
    return {}


def selection(mode):
    m = MODES[mode]
    cards = []
    for i, (name, _, blurb, figures) in enumerate(CARS):
        cards.append(obj("Card%d" % i, [], [
            label("Name", name, anchor("tl", 40, 140, 520, 60), size=44, color=WHITE),
            label("Blurb", blurb, anchor("tl", 40, 200, 520, 30), size=20, color=SOFT),
            label("Figures", figures, anchor("tl", 40, 234, 540, 30), size=18, color=GOLD),
        ], active=False))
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
                  label("Timer", "02:00", anchor("tr", 36, 48, 220, 48), size=40),
                  obj("Items", [], [label("Caption", "PASSENGERS", anchor("tr", 36, 104, 220, 24), size=16, color=SOFT),
                                    label("Count", "0", anchor("tr", 36, 124, 220, 48), size=40, color=GOLD)])]
    if mode == "fuel":
        tanks = [obj("Tank%d" % i, [comp("SpriteWidget", sprite="Sprites/fuel_on", preserveAspect=True),
                                    anchor("tr", 36 + (2 - i) * 56, 104, 48, 48)]) for i in range(3)]
        right += [obj("Fuel", [], [label("Caption", "FUEL", anchor("tr", 36, 28, 220, 24), size=16, color=SOFT),
                                   obj("Gauge", [comp("Slider", value=1), anchor("tr", 36, 56, 200, 20)])] + tanks)]
    if mode == "checkpoints":
        right += [label("TimeCaption", "TIME", anchor("tr", 36, 28, 220, 24), size=16, color=SOFT),
                  label("Timer", "00:00", anchor("tr", 36, 48, 220, 48), size=40),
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
                active=False),
            obj("Wheel", [], [obj("Rim", [comp("SpriteWidget", sprite="Sprites/ui_wheel"), anchor("bl", 28, 24, 230, 230),
                                          comp("SteeringWheel")])], active=False)]),
        obj("Pedals", [], [pedal("Gas", "GAS", 24, 1), pedal("Brake", "BRAKE", 160, -1)]),
        button("Camera", "UI/Game/Camera", "Camera", anchor("b", -90, 30, 160, 64), "Game", "KorvelGame",
               "ChengeCameraState", size=22),
        button("Reset", "UI/Game/Reset", "Reset", anchor("b", 90, 30, 160, 64), "Game", "KorvelGame", "ResetCar",
               size=22, active=False),
        button("Take", "UI/Game/Take", "Take", anchor("b", 0, 110, 200, 64), "Game", "KorvelGame", "PickItem",
               size=24, color=GOLD, active=False),
        obj("Checkpoints", []),
        windshield(),
        button("Clear", "UI/Game/Clear", "", anchor("br", 300, 40, 92, 92), "UI/Game/Windshield", "Windshield",
               "ClearDirt", sprite="Sprites/button_clear", active=False),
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


def prop(name, x, z, kind):
    """A cone or a crate at the kerb: it stands until a car comes close, then falls about."""
    size, colour, mass = {"cone": ([0.45, 0.8, 0.45], [1, 0.45, 0.1], 4), "crate": ([1, 1, 1], [0.55, 0.4, 0.25], 15)}[kind]
    return obj(name, [comp("MeshHolder", primitive="Cube"), comp("MeshRenderer"), comp("BoxCollider"),
                      comp("RigidBody", isKinematic=True, mass=mass), comp("ActivateOnCollision", triggerRadius=2.5)],
               position=[x, size[1] / 2, z], scale=size)


def fog_zone(name, z, colour, density):
    return obj(name, [comp("BoxCollider", isTrigger=True),
                      comp("FogTrigger", fogColor=colour, targetDensity=density, changeTimeSpeed=0.8)],
               position=[-5, 3, z], scale=[22, 6, 12])


def world_objects(mode):
    """The city and what lives in it, outside the game's World container (raised at load)."""
    placers = []
    if mode == "collect":
        placers.append(comp("PlaceAlongCircuit", near="Cars", minLength=600, startDistance=60,
                            targets=["World/Passengers/Spot%d" % i for i in range(2, 14)]))
    if mode == "fuel":
        placers.append(comp("PlaceAlongCircuit", near="Cars", minLength=800, startDistance=120,
                            targets=["World/Jerrycans/Spot%d" % i for i in range(2, 10)]))
    return [
        obj("Floor", [comp("RespawnFloor")]),
        obj("Look", [comp("SceneRenderSettings", fog=True, fogColor=SKY, fogDensity=0.004,
                          ambientLight=[0.42, 0.43, 0.48], sky=True, shadows=True)]),
        obj("Graph", [comp("TesmoGraph")]),
        obj("City", [comp("CityFromDesign", graph="Graph", **CITY)]),
        obj("Traffic", [comp("Traffic", botsPrefabs=BOTS)]),
        obj("City traffic", [comp("CityTraffic", near="Cars", everyNth=2, maxRoutes=10, botsPerRoute=2)]),
        obj("Placement", placers) if placers else obj("Placement"),
        obj("Zones", [], [
            fog_zone("FogBank", 420, [0.76, 0.77, 0.78], 0.03),
            fog_zone("ClearAir", 620, SKY, 0.004),
            obj("NorthEnd", [comp("BoxCollider", isTrigger=True), comp("PlayerRespawner", respDistanceFromBorder=60)],
                position=[-5, 3, 840], rotation=[0, 180, 0], scale=[30, 6, 4]),
        ]),
        obj("Props", [], [prop("Cone%d" % i, 4.2, 30 + 6 * i, "cone") for i in range(4)] +
            [prop("Crate0", 4.0, 120, "crate"), prop("Crate1", 4.0, 121.2, "crate")]),
    ]


def world(mode):
    """The game's own objects, shown when a game opens: the first two on the avenue ahead."""
    items = []
    if mode == "collect":
        items = [obj("Passengers", [], [obj("Spot%d" % i, template="Items/PassengerSpot",
                                            position=[0, 0, [40, 90][i]] if i < 2 else [0, -50, 0])
                                        for i in range(14)])]
    if mode == "fuel":
        items = [obj("Jerrycans", [], [obj("Spot%d" % i, template="Items/JerrycanSpot",
                                           position=[0, 0, [150, 320][i]] if i < 2 else [0, -50, 0])
                                       for i in range(10)])]
    if mode == "checkpoints":
        items = [obj("Gates", [], [obj("Gate%d" % i, template="Track/CityCheckpoint", position=[-3, 0, 60 + 75 * i])
                                   for i in range(10)])]
    return obj("World", [], items, active=False)


def windshield():
    """Dirt on the glass and the wipers, seen from the driver's seat (the inside view)."""
    wiper = lambda name, x: obj(name, [comp("SpriteWidget", sprite="Sprites/wiper_blade", pivot=[0.5, 0]),
                                       comp("WidgetAnchor", anchorMin=[x, 0.985], anchorMax=[x, 0.985],
                                            offsetMin=[-7, 0], offsetMax=[7, 470])], rotation=[0, 0, 90])
    return obj("Windshield", [comp("Windshield", sprites=["Sprites/dirt_splat_0", "Sprites/dirt_splat_1",
                                                          "Sprites/dirt_splat_2"],
                                   DirtPrefab="template:Windshield/DirtSpot", DirtParent="UI/Game/Windshield/Glass",
                                   wiper=["UI/Game/Windshield/WiperLeft", "UI/Game/Windshield/WiperRight"],
                                   minTimer=8, maxTimer=16, maxTimerWiper=1.6, MaxCountIteration=2)],
               [obj("Glass", [comp("WidgetAnchor", anchorMin=[0, 0], anchorMax=[1, 1], offsetMin=[0, 0], offsetMax=[0, 0])]),
                wiper("WiperLeft", 0.2), wiper("WiperRight", 0.58)], active=False)


def stage():
    """Where the selection screen shows the cars: far from the city, under the same sky."""
    models = []
    for i, (_, template, _, _) in enumerate(CARS):
        look = template_look(template)
        models.append(obj("Model%d" % i, [comp("CarModel", style=look.get("style", "Hatchback"),
                                               bodyColor=look.get("bodyColor", [0.8, 0.1, 0.1]))], active=False))
    return obj("Stage", [], [
        obj("Camera", [comp("Camera", farClipPlane=80, backgroundColor=SKY)], position=[-3.2, 1.5, -5.2],
            rotation=[8, 12, 0]),
        obj("Turntable", [comp("MeshHolder", primitive="Cylinder"), comp("MeshRenderer")],
            position=[0.6, -0.05, 0], scale=[6, 0.1, 6]),
        obj("Models", [], models, position=[0.6, 0, 0], rotation=[0, 215, 0]),
    ], position=[5000, 0, 5000])


def scene(mode):
    m = MODES[mode]
    game = {
        "PlaceForAnimal": "Cars/Car0/PlaceForAnimal", "Models": [],
        "carModels": ["Cars/Car%d" % i for i in range(len(CARS))],
        "viewsCarInside": ["UI/Game/Windshield" for _ in CARS],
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
    game["pickUpItemSound"] = {"collect": "Sounds/pickup", "fuel": "Sounds/fuel_pickup",
                               "checkpoints": "Sounds/checkpoint"}[mode]
    game.update(m["fields"])
    cars = [obj("Car%d" % i, template=template, active=False, position=[0, 0.5, 0],
                children=[obj("PlaceForAnimal", position=[0.4, 0.9, -0.3])] +
                         ([obj("Arrow", position=[0, 2.2, 0])] if mode == "checkpoints" and i == 0 else []))
            for i, (_, template, _, _) in enumerate(CARS)]
    objects = [
        obj("Game", [comp("KorvelGame", **game)]),
        obj("Screens", [comp("KorvelSelect", selectContainer="UI/Select", gameContainer="UI/Game",
                             endGameContainer="UI/End", select3dContainer="Stage", itemIndex=0,
                             selectItems=["UI/Select/Cards/Card%d" % i for i in range(len(CARS))],
                             selectItemsModels=["Stage/Models/Model%d" % i for i in range(len(CARS))])]),
        obj("HUD", [comp("GameUIController", controlsContainer="UI/Game/Controls",
                         accelerometerControls="UI/Game/Controls/Tilt", simpleControls="UI/Game/Controls/Buttons",
                         gearLabel="UI/Game/Gear", distanceLabel="UI/Game/Distance/Metres",
                         speedometerSprite="UI/Game/Needle", speedometerAngles=[132, -132],
                         buttonTake="UI/Game/Take", buttonClear="UI/Game/Clear"),
                    comp("ChosenControls", simpleControls="UI/Game/Controls/Buttons",
                         accelerometerControls="UI/Game/Controls/Tilt", wheelControls="UI/Game/Controls/Wheel")]),
        obj("Score", [comp("BestScore", scoreType=m["scoreType"], bestScoreLabel="UI/Select/Best/Value",
                           currentScoreLabel="UI/End/Current", endGameScoreLabel="UI/End/Score")]),
        obj("Settings", [comp("GameSettings")]),
        obj("Pause", [comp("PauseMenu"), comp("DrivingKeys")]),
        obj("Sound", [comp("AudioPlayer", oneShotSoundsSource="Sound/OneShots", loopSoundSource="Sound/Loop",
                           sources=["Sound/OneShots", "Sound/Loop"])],
            [obj("OneShots", [comp("AudioSource")]), obj("Loop", [comp("AudioSource")])]),
        obj("Cars", [], cars),
        obj("Cameras", [], [
            obj("Outside", [{"type": "VehicleCamera", "enabled": False},
                            comp("Camera", farClipPlane=1500, backgroundColor=SKY), comp("AudioListener")],
                active=False, position=[0, 3, -6]),
            obj("Inside", [comp("VehicleCamera", useFixedAnchor=True), comp("Camera", farClipPlane=1500,
                                                                          backgroundColor=SKY)], active=False),
        ]),
        stage(),
        obj("Sun", [comp("Light", type="Directional", color=[1, 0.95, 0.85], intensity=1.0)], rotation=[50, 30, 0]),
    ] + world_objects(mode) + [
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
