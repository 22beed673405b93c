// Readers for the two text data formats: polygon scenes (numbered polygons of homogeneous
// vertices with screen offsets) and graph data files (vertices and a coloured pen path).
// Numbers follow the "%i" and "%e" grammars in any locale; messages go to standard output, and
// a number that a file must hold but does not ends the program with status 1.
#pragma once

#include <cstdint>
#include <cstdio>

#include "geometry/graph.h"
#include "geometry/polygon.h"

namespace wirekit {

// Opens `filename` with the fopen `mode`; on failure prints a message and returns null.
std::FILE* OpenDataFile(const char* filename, const char* mode);

// Scene files.
std::int16_t ReadNumPolygons(std::FILE* filehandle);  // 0 after a failed read
// Reads numPoly polygon blocks into new polygons stored in PolyList (the caller's, and then
// the caller's to delete), then lists them.
void ReadPolygonList(std::FILE* fileHandle, polygon** PolyList, std::int16_t& numPoly);
void ReadPolyFileData(std::FILE* filehandle, polygon* curpoly);
void DisplayPolyData(const polygon* poly);

// Graph files: curpoints vertices, then the drawing entries, into a graph with room for the
// vertices. Sets colored and initialized, and the offset (320, 200).
void ReadGraphFileData3dv(std::FILE* filehandle, graph* curgraph, std::int16_t curpoints);

namespace fileio_detail {

// Where the readers' messages go: standard output unless a sink is set (null sets it back).
// The sink gets each message whole, when it would be printed, with the stream position where
// the read it reports stopped (past what it took: a failed read, or an integer read and
// reported, such as the number of points; -1 for messages about no read, or a stream that
// cannot tell), so that a program can say where in its file a value was or a read failed, and
// word the report itself.
using MessageSink = void (*)(void* context, const char* message, long position);
void set_message_sink(MessageSink sink, void* context);

// The readers without the exit: false after the message of a fatal read. For tools that must
// outlive a bad file, such as the fuzz targets.
bool read_polygon_list(std::FILE* f, polygon** PolyList, std::int16_t numPoly);
bool read_graph(std::FILE* f, graph* curgraph, std::int16_t curpoints);

}  // namespace fileio_detail
}  // namespace wirekit
