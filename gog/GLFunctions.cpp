/*
 * Holds the table of GL and GLU pointers that drawing goes through, and the pointer to the one in
 * use. A scoped object swaps that pointer and later restores it.
 */
#include "gog/GLFunctions.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace GOG
{
namespace
{
// Filled by position, so the order must follow the struct's members: swapping glEnable and
// glDisable would still compile.
const GLFunctions kReal = {
    glBegin,
    glEnd,
    glVertex3d,
    glVertex3dv,
    glVertex3fv,
    glNormal3fv,
    glColor4ub,
    glLineWidth,
    glPointSize,
    glEnable,
    glDisable,
    glLineStipple,
    glPolygonMode,
    glPolygonOffset,
    glPushMatrix,
    glPopMatrix,
    glTranslated,
    glRotated,
    glScaled,
    glPushAttrib,
    glPopAttrib,
    glTexEnvi,
    glRasterPos2i,
    glGenLists,
    glNewList,
    glEndList,
    glCallList,
    glDeleteLists,
    gluNewQuadric,
    gluDeleteQuadric,
    gluSphere,
    gluNewTess,
    gluDeleteTess,
    gluTessCallback,
    gluTessProperty,
    gluTessBeginPolygon,
    gluTessBeginContour,
    gluTessVertex,
    gluTessEndContour,
    gluTessEndPolygon,
};

const GLFunctions* current = &kReal;
}

const GLFunctions& gl()
{
  return *current;
}

const GLFunctions& realGLFunctions()
{
  return kReal;
}

// Only the address is kept: the table must outlive this object, and nested scopes must end in
// reverse order.
ScopedGLFunctions::ScopedGLFunctions(const GLFunctions& functions) : previous_(current)
{
  current = &functions;
}

ScopedGLFunctions::~ScopedGLFunctions()
{
  current = previous_;
}
}
