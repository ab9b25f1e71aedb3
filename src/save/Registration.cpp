/*
 * Enters the save store into the shared component registry by name.
 */
#include "save/Registration.h"

#include "engine/ComponentRegistry.h"
#include "save/SaveLoadSystem.h"

void RegisterSaveComponents() { ComponentRegistry::Instance().Register<SaveLoadSystem>("SaveLoadSystem"); }
