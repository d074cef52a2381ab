// The proxy servers of the outside tests serve the login dialog's tunnel test too.
#include "../outside/ProxyTestServers.cpp"
