/*
 * Ties each station component type to the text name under which scene data refers to it.
 * ComponentTypes::Find looks up the "type" entry of a component by that name, so this has to run
 * before a station scene is loaded or its references are searched.
 */
#include "station/register_station_components.h"

#include "engine/scene/component_types.h"
#include "station/build/station_hall_builder.h"
#include "station/build/train_car_builder.h"
#include "station/doors/door_panel.h"
#include "station/doors/parked_railcar_interaction.h"
#include "station/doors/train_doors.h"
#include "station/interactables/bake_all_probes.h"
#include "station/interactables/gate.h"
#include "station/interactables/remove_demo_message.h"
#include "station/interactables/respawner.h"
#include "station/interactables/service_door.h"
#include "station/interactables/ticket_machine.h"
#include "station/interactables/vending_machine.h"
#include "station/train/camera_shake.h"
#include "station/train/timer.h"
#include "station/train/train1.h"
#include "station/train/train_pa.h"

namespace korvel {

void RegisterStationComponents() {
    // The string, not the C++ class name, is what scene files must match. A class can be renamed
    // freely while its string stays; changing a string means changing the scene files that use it.
    // A new station component needs its own line here.
    ComponentTypes::Register<Train1>("Train1");
    ComponentTypes::Register<Timer>("Timer");
    ComponentTypes::Register<Train_PA>("Train_PA");
    ComponentTypes::Register<CameraShake>("CameraShake");
    ComponentTypes::Register<LeftDoor>("LeftDoor");
    ComponentTypes::Register<RightDoor>("RightDoor");
    ComponentTypes::Register<TrainDoors>("TrainDoors");
    ComponentTypes::Register<ParkedRailcar_Interaction>("ParkedRailcar_Interaction");
    ComponentTypes::Register<Gate>("Gate");
    ComponentTypes::Register<ServiceDoor>("ServiceDoor");
    ComponentTypes::Register<TicketMachine>("TicketMachine");
    ComponentTypes::Register<VendingMachine>("VendingMachine");
    ComponentTypes::Register<Respawner>("Respawner");
    ComponentTypes::Register<RemoveDemoMessage>("RemoveDemoMessage");
    ComponentTypes::Register<BakeAllProbes>("BakeAllProbes");
    ComponentTypes::Register<StationHallBuilder>("StationHallBuilder");
    ComponentTypes::Register<TrainCarBuilder>("TrainCarBuilder");
}

}  // namespace korvel
