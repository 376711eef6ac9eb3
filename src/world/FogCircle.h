// One change of a player's fog map: the disc of cells around (x, y) that was
// discovered or hidden again.
#pragma once

#include <cstdint>
#include <list>

struct FogCircle {
    int32_t x = 0;
    int32_t y = 0;
    int32_t radius = 0;
};

// Appends the circle to the list on a node taken from spare while spare has one. A
// player's fog refresh lists every corner that was in sight, hundreds each time: with
// the nodes of the last list kept as spare, the next one allocates nothing.
inline void AppendCircle(std::list<FogCircle>& list, std::list<FogCircle>& spare, const FogCircle& circle) {
    if (spare.empty()) {
        list.push_back(circle);
        return;
    }
    list.splice(list.end(), spare, spare.begin());
    list.back() = circle;
}
