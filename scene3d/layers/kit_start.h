#pragma once
// The 3D kit's start and end, run once by the program. The start registers the kit's value and object
// classes for streaming and offers the scene, resource, layer and animation classes to the designer; the
// end frees the animation timer and the kit's lists and forgets the back ends the program's other starts
// chose (dxStartGLCanvas, dxShapesStart, dxStartBulletPhysics). The start also answers the control set's
// questions about 3D scenes (the window of a layer's drop target, the focused object, the feedback strip's
// placement); the end takes the answers back. (Drag and drop and transparent windows need no start here.)

namespace zf {

void dxKitStart();
void dxKitDone();

} // namespace zf
