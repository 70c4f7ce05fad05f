// The hosts through which the layers below the application reach it: the
// flight host and the world host, answered from the main window and the
// application's settings. The application sets them when it is made and
// takes them back when it goes.
#pragma once

void InstallApplicationHosts();
void RemoveApplicationHosts();
