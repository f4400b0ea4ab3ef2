// A city design: one human-readable JSON file holding a whole city — the road network (nodes
// with names and positions, roads with width and optional control points), each cell's
// parameters keyed by the names of the nodes round it, the terrain (size, resolution, seed and
// hill parameters) and the generation settings. CityFromDesign raises it through the road
// graph's own operations; korvel-city writes one from a seed.
//
//   {"format": "korvel-city", "version": 1, "name": "Korvel",
//    "nodes": [{"name": "V0", "position": [0, 0, 0]}, ...],
//    "roads": [{"nodes": ["V0", "V1"], "width": 24, "controlPoints": [[x, y, z], ...]}, ...],
//    "cellDefaults": {"buildingType": 2, ...},
//    "cells": [{"nodes": ["V0", "V1", "V5", "V4"], "buildingType": 0, "seedValue": 7, ...}],
//    "terrain": {...}, "generation": {...}}
//
// Optional keys the designer writes: "nodeCount" (the graph's next node number), a node's
// "neighbours" (its neighbour order) and the terrain's "heights" (its samples inline).
//
// Reading refuses the whole file on the first fault with "file: /json/path: reason": unknown
// keys, wrong types, numbers that are not finite or out of range, duplicate or unknown node
// names, roads from a node to itself, a height map that is not a readable image beside the
// file (a path that leaves the design's folder is refused).
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vector3.h"
#include "roadgraph/city/cell_plan.h"

namespace korvel {

inline constexpr const char* kCityDesignFormat = "korvel-city";
inline constexpr int kCityDesignVersion = 1;
// Bounds that keep a tampered file from asking for millions of objects.
inline constexpr int kMaxDesignNodes = 4096;
inline constexpr int kMaxDesignRoads = 8192;
inline constexpr int kMaxControlPoints = 256;
inline constexpr int kMaxDesignTerrainResolution = 513;
inline constexpr int kMaxInlineHeights = kMaxDesignTerrainResolution * kMaxDesignTerrainResolution;
inline constexpr float kMaxDesignCoordinate = 100000;

struct DesignNode {
    std::string name;
    Vector3 position;
    // The node's neighbours in the graph's order (its first road first); empty: the order the
    // roads give. Written by the designer so a reloaded network keeps it.
    std::vector<std::string> neighbours = {};
};

struct DesignRoad {
    std::string a, b;  // node names
    float width = 24;
    std::vector<Vector3> controlPoints;  // empty: a straight road between the nodes
};

struct DesignCell {
    std::vector<std::string> nodes;  // the node names round the block, in any rotation
    CellParameters parameters;
    bool lotsUseRoadHeight = true;
};

// Hills round a flat plateau: inside `plateau` (min x, min z, max x, max z, world metres) the
// ground lies at `plateauHeight`; outside it rises over `smoothBorder` samples into hills of
// up to `hillHeight` metres drawn from value noise seeded with `seed`.
struct DesignTerrain {
    bool present = false;
    Vector3 origin;                 // world position of the first sample
    Vector3 size{1000, 100, 1000};  // metres along x, the height range, metres along z
    int resolution = 129;
    int seed = 0;
    float hillHeight = 60;
    float hillScale = 220;  // metres per noise cell
    float plateau[4] = {0, 0, 0, 0};
    float plateauHeight = 0;
    float smoothBorder = 6;  // samples of blending between plateau and hills
    // A grey PNG beside the design file in place of the hills: black is origin.y, white
    // origin.y + size.y, resampled to resolution x resolution. Read with the design.
    std::string heightMap;
    std::vector<float> mapHeights;  // normalised, row by row; empty without a height map
    // The samples written inline ("heights", resolution x resolution numbers, 0..1 from
    // origin.y to origin.y + size.y but allowed beyond, row by row)
    // in place of the hills or a height map: the designer's edited terrain.
    bool inlineHeights = false;
};

struct DesignGeneration {
    std::vector<std::string> downtownPrefabs, industrialPrefabs, residentialPrefabs,
        clutterPrefabs;  // template paths; empty: the graph's resource folders
    std::string pathLightPrefab, stopSignPrefab;  // empty: the graph's resources or generated
    bool useStopSigns = true;
    float pathLightSpacing = 40;  // metres between path lights along a road
    float lotDeviance = 0.5f;
    float edgeOffset = 4;
    int roadSegmentLength = 6;
    int flattenAmount = 12;
};

struct CityDesign {
    std::string name;
    std::vector<DesignNode> nodes;
    std::vector<DesignRoad> roads;
    CellParameters cellDefaults;
    std::vector<DesignCell> cells;
    DesignTerrain terrain;
    DesignGeneration generation;
    // The graph's next node number ("nodeCount"); -1: one past the highest node number.
    int nodeCount = -1;
};

struct CityDesignResult {
    std::optional<CityDesign> design;
    std::string error;  // "file: /json/path: reason" when refused
    bool ok() const { return design.has_value(); }
};

CityDesignResult ReadCityDesign(const nlohmann::json& document, const std::string& source);
CityDesignResult ReadCityDesignText(const std::string& text, const std::string& source);
CityDesignResult ReadCityDesignFile(const std::string& file);

nlohmann::json WriteCityDesign(const CityDesign& design);

// The design moved by `offset`: nodes, control points, the terrain and its plateau.
void ShiftDesign(CityDesign& design, Vector3 offset);

// The parameters a design gives the cell round these node names (the cell entry with the same
// set of names, else the defaults), and whether an entry matched.
const DesignCell* FindDesignCell(const CityDesign& design, const std::vector<std::string>& names);

}  // namespace korvel
