#pragma once
// Registers the squad components with their scene-file fields.
void RegisterSquadComponents();
