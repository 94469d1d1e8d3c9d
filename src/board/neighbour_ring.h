#pragma once
// The neighbours of one cell held in place, for the searches that visit every cell of the board:
// at most six keys in the fixed clockwise order (left, upper left, upper right, right, lower right,
// lower left), those off the board left out.

struct NeighbourRing {
    int keys[6];
    int count = 0;
    const int* begin() const { return keys; }
    const int* end() const { return keys + count; }
    int size() const { return count; }
    bool empty() const { return count == 0; }
    int operator[](int i) const { return keys[i]; }
};
