#ifndef KORV_FRAMEWORK_GUI_PISERVERGARBAGE_H
#define KORV_FRAMEWORK_GUI_PISERVERGARBAGE_H

class PIObject;

namespace PIGUI
{
// Service 168, sub-operation 0: enter a proxy in the host's garbage list.
// Answers the host's int (0 = not collected here); 1 when no host answers.
int AddObjectToServerGarbage(PIObject* object);
// Service 168, sub-operation 1: withdraw a proxy. 1 when no host answers.
int RemoveObjectFromServerGarbage(PIObject* object);
}

#endif
