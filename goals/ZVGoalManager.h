#pragma once

// The goals, their counters and the check after each game. A singleton created on first use and
// destroyed at sign-out, so that the next user's goals and counters are loaded afresh.
// Main thread only.
class ZVGoalManager {
public:
    // Created on first use; owned by the class until destroyInstance().
    static ZVGoalManager* getInstance();
    // Deletes the instance when one exists; the next getInstance() builds a fresh one.
    static void destroyInstance();

    static ZVGoalManager* _goalManager;

private:
    ZVGoalManager() = default;
    ~ZVGoalManager() = default;
};
