// Registers the designer's components with the scene files: TesmoDesigner, DesignCamera,
// HillTerrain.
#pragma once

namespace korvel {

void RegisterDesignerComponents();

}  // namespace korvel
