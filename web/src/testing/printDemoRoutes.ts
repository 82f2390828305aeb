// Prints the demo routes as JSON, for tests outside Node: the kiosk's engine
// smoke test runs it with tsx.
import { demoRoutes } from "./demoRoutes";

console.log(JSON.stringify(demoRoutes()));
