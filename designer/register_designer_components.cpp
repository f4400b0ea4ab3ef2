/*
 * Fills the ComponentTypes registry with one call per class, each keyed by a string that matches
 * the class name.
 */
#include "designer/register_designer_components.h"

#include "designer/design_camera.h"
#include "designer/hill_terrain.h"
#include "designer/tesmo_designer.h"

namespace korvel {

void RegisterDesignerComponents() {
    ComponentTypes::Register<TesmoDesigner>("TesmoDesigner");
    ComponentTypes::Register<DesignCamera>("DesignCamera");
    ComponentTypes::Register<HillTerrain>("HillTerrain");
}

}  // namespace korvel
