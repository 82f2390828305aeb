// Football match days.
import { FootballMatchDay } from "../contract/index.js";
import { type CoreHttp, dataOf } from "./http.js";

const readMatchDay = dataOf(FootballMatchDay);

export function footballApi(http: CoreHttp) {
  return {
    async getFootballMatches(date?: string) {
      return readMatchDay(await http.send("GET", "/football/matches", { query: [["date", date]] }));
    },
    async refreshFootballMatches(date: string) {
      return readMatchDay(await http.send("POST", "/football/matches/refresh", { body: { date } }));
    },
  };
}
