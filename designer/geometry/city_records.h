// Small records the city and road-graph classes pass around: a lot with its outline and road
// sides, a wrapped point list, a float with a list position, a flagged position.
// They carry data only; the city classes fill and read them.
#pragma once

#include <utility>

#include "engine/core/list.h"
#include "engine/math/vector3.h"

namespace korvel {

// One point list held as a record, so a list of point lists is a list of records.
struct TesmoListWrapper {
    List<Vector3> vectorList;

    TesmoListWrapper() = default;
    explicit TesmoListWrapper(List<Vector3> newList) : vectorList(std::move(newList)) {}
};

struct TesmoLot {
    List<Vector3> lotPrint;            // the lot's outline, handed to TesmoBuildGen
    List<TesmoListWrapper> roadSides;  // point lists of the sides with road access
    Vector3 fwd;                       // the lot's front direction
    bool empty = false;                // no building stands on the lot yet
    List<Vector3> footPrint;           // empty until the city classes set one
    bool useDoor = false;
    Vector3 doorPos;

    TesmoLot() = default;
    // A new, still empty lot.
    TesmoLot(List<Vector3> newLot, List<TesmoListWrapper> roadAccess, Vector3 front)
        : lotPrint(std::move(newLot)), roadSides(std::move(roadAccess)), fwd(front), empty(true) {}
};

struct TesmoFloat {
    float value = 0;
    int listLoc = 0;  // a position in a list

    explicit TesmoFloat(float newValue) : value(newValue) {}
    TesmoFloat(float newValue, int newLoc) : value(newValue), listLoc(newLoc) {}
};

struct TesmoVector3 {
    Vector3 pos;
    bool isCorner = false;
    bool isCuldesac = false;
    bool insidePoly = false;

    TesmoVector3(float x, float y, float z) : pos(x, y, z) {}
    explicit TesmoVector3(Vector3 newPos) : pos(newPos) {}
};

}  // namespace korvel
