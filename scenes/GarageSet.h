#pragma once
// The garage of the "Main" scene: a small lit set away from the run world (floor, back
// wall with a roller door, shelves, a hanging lamp and a turntable), the garage camera
// with its rig, and the display car standing on the turntable.
class GarageScene;

/// Assembles the garage in the active scene (after the run world and the progression
/// objects); the progression objects have already connected it to the session.
GarageScene& BuildGarage();
