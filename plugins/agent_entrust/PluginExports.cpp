// Exports of the agent entrust plug-in are added with its window.
