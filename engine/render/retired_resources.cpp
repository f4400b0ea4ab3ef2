/*
 * Gathers retired pointers in two shared lists while at least one listener is counted, and hands
 * each list over whole, leaving it empty. The pointers serve as keys only, since their owners may
 * be gone when they are taken.
 */
#include "engine/render/retired_resources.h"

#include <utility>

namespace korvel {

namespace {
std::vector<const Mesh*>& Meshes() {
    static std::vector<const Mesh*> list;
    return list;
}
std::vector<const Texture*>& Textures() {
    static std::vector<const Texture*> list;
    return list;
}
int gListeners = 0;
}  // namespace

void SetRetireListening(bool on) {
    gListeners += on ? 1 : -1;
    if (gListeners <= 0) {
        // Stops at zero, so a surplus "off" can't swallow the next "on"; with no listener left to
        // take them, pending pointers are dropped.
        gListeners = 0;
        Meshes().clear();
        Textures().clear();
    }
}

void RetireMesh(const Mesh* mesh) {
    if (gListeners > 0) Meshes().push_back(mesh);
}
void RetireTexture(const Texture* texture) {
    if (gListeners > 0) Textures().push_back(texture);
}
std::vector<const Mesh*> TakeRetiredMeshes() {
    return std::exchange(Meshes(), {});
}
std::vector<const Texture*> TakeRetiredTextures() {
    return std::exchange(Textures(), {});
}

}  // namespace korvel
