#pragma once
// The editor's component types, registered once.
void RegisterEditorComponents();
