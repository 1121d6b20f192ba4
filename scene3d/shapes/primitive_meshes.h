#pragma once
// The geometry of the kit's primitive shapes, made once and copied into each new shape: unit-box meshes
// (every coordinate within -0.5..0.5, touching both bounds on each axis; the plane lies at z = -0.5) with
// positions stored again at sharp edges and texture seams. Triangles (a, b, c) wind so that (c - a) x (b - a)
// points out of the solid; stored normals are the sums of those products over a vertex's triangles (the
// sphere's are the sums of unit face normals).

#include "scene3d/core/mesh_data.h"

namespace zf {

enum class TdxPrimitive { Plane, Cube, Sphere, Cylinder, RoundCube, Cone };

// Fills AData with the primitive's vertices and indices (replacing what it held, no change event).
void dxLoadPrimitiveMesh(TdxPrimitive AKind, TdxMeshData& AData);

} // namespace zf
