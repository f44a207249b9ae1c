#pragma once

// Adds the PostgreSQL and MariaDB engines of the server library to ServerEngines.
void addAllServerEngines();
