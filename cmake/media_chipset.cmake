# Sources, tests and libraries of this group.
