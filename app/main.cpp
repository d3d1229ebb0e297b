// Placeholder until the window backend lands; replaced by the game client.
int main() { return 0; }
