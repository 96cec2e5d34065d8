/*
 * Builds and deletes one shared object through a static pointer that is null while none exists.
 */
#include "goals/ZVGoalManager.h"

ZVGoalManager* ZVGoalManager::_goalManager = nullptr;

ZVGoalManager* ZVGoalManager::getInstance() {
    if (!_goalManager) _goalManager = new ZVGoalManager();
    return _goalManager;
}

void ZVGoalManager::destroyInstance() {
    delete _goalManager;
    // Without this reset, getInstance() would hand out the deleted object.
    _goalManager = nullptr;
}
